#pragma once

namespace Tavlon {

// Holds a counted begin/end pair open for the length of a scope (or of the
// object that has it as a member). The pair is called through the member
// pointers, so a virtual pair reaches the object's own override.
template <typename T, void (T::*Begin)(), void (T::*End)()> class GridUpdateGuard
{
public:
    explicit GridUpdateGuard(T *object)
        : m_object(object)
    {
        (m_object->*Begin)();
    }
    ~GridUpdateGuard() { (m_object->*End)(); }
    GridUpdateGuard(const GridUpdateGuard &) = delete;
    GridUpdateGuard &operator=(const GridUpdateGuard &) = delete;

private:
    T *m_object;
};

} // namespace Tavlon
