#pragma once

#include "tvlexport.h"

#include <QImage>

#include <cstddef>
#include <memory>

class QStyleOption;

namespace Tavlon {

// What a graphic painted last: the style option it painted with and the
// picture, so that its next paint can tell a change of look and fade from
// the old picture.
class TVL_EXPORT EffectSettings
{
public:
    EffectSettings();
    virtual ~EffectSettings();

    QStyleOption *styleOption() const { return m_styleOption.get(); }
    // Takes ownership; the previous option is deleted. Style options have no
    // virtual destructor, so the option is deleted as the type it is given as.
    template <typename Option> void setStyleOption(Option *option)
    {
        if (option != m_styleOption.get())
            m_styleOption.reset(option);
    }
    void setStyleOption(std::nullptr_t) { m_styleOption.reset(); }

    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    QSize imageSize() const { return m_image.size(); }

private:
    Q_DISABLE_COPY(EffectSettings)

    std::shared_ptr<QStyleOption> m_styleOption; // owned, alone
    QImage m_image;
};

} // namespace Tavlon
