#pragma once

#include <QString>

namespace jianjie::templates::ui {

// A new control with its name set, so tests and style sheets find it by that name.
template<typename Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace jianjie::templates::ui
