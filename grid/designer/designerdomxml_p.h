#pragma once

// Not installed: what the Designer plug-ins share.

#include <QString>

namespace Tavlon {

// The form snippet Designer drops for a new widget: the class, a 300 x 200
// geometry and the tool tip; the what's-this text is the tool tip with a full stop.
inline QString designerDomXml(const QString &className, const QString &toolTip)
{
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"%1\" name=\"grid\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect>\n"
                          "    <x>0</x>\n"
                          "    <y>0</y>\n"
                          "    <width>300</width>\n"
                          "    <height>200</height>\n"
                          "   </rect>\n"
                          "  </property>\n"
                          "  <property name=\"toolTip\">\n"
                          "   <string>%2</string>\n"
                          "  </property>\n"
                          "  <property name=\"whatsThis\">\n"
                          "   <string>%2.</string>\n"
                          "  </property>\n"
                          " </widget>\n"
                          "</ui>\n")
        .arg(className, toolTip);
}

} // namespace Tavlon
