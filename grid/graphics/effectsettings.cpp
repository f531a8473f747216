/*
 * Compiles the constructor and destructor where QStyleOption is a complete type.
 */
#include "effectsettings.h"

#include <QStyleOption>

namespace Tavlon {

EffectSettings::EffectSettings() = default;

EffectSettings::~EffectSettings() = default;

} // namespace Tavlon
