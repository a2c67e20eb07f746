#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QWidget;

namespace jianjie::entry::ui {

// The pieces the input windows share, placed where each window puts them.
namespace InputWindowParts {

template<typename Widget>
Widget *placed(Widget *widget, const QString &name, const QRect &geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QLabel *caption(const QString &text, const QPoint &at, QWidget *parent);

// 宋体 at 14 pixels.
QFont windowFont();

// "查找" with its field box and value, at the top left of `window`.
struct SearchBar
{
    QComboBox *fieldBox;
    QLineEdit *valueEdit;
};
SearchBar searchBar(QWidget *window);

// The panel at the top of the rows: "查询项目" with its field box, the red query input
// (disabled) and "使用查询输入".
struct QueryPanel
{
    QWidget *panel;
    QComboBox *fieldBox;
    QLineEdit *queryEdit;
    QCheckBox *useBox;
};
QueryPanel queryPanel(QWidget *canvas, int width);

// `fields` as the box's items, `remembered` chosen when it is one of them, else the first.
void fillFieldBox(QComboBox *box, const QStringList &fields, const QString &remembered);

// "保存", "选择项目编辑" and "返回" side by side from `left` on.
void entryButtons(QWidget *window, int left, int top, const std::function<void()> &save,
                  const std::function<void()> &chooseFields);

// Who entered and changed a record, when, and its secrecy level: objectName and field.
struct StampBox
{
    const char16_t *name;
    const char16_t *field;
};
const QList<StampBox> &stampBoxes();

} // namespace InputWindowParts

} // namespace jianjie::entry::ui
