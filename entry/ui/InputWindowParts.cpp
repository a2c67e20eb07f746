/*
 * Factory functions that build the widgets the input windows share, each at fixed coordinates,
 * named through placed() and parented to the given widget so that Qt frees them with it. They
 * return the pieces a caller must wire up. stampBoxes() keeps a table that is built once on its
 * first call.
 */
#include "InputWindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace jianjie::entry::ui::InputWindowParts {

QLabel *caption(const QString &text, const QPoint &at, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->move(at);
    // adjustSize() sizes the label to its text, and buildStatusRow uses that width to place the
    // next box.
    label->adjustSize();
    return label;
}

QFont windowFont()
{
    QFont font(u"宋体"_s);
    // A pixel size keeps the text the same height whatever the screen's DPI.
    font.setPixelSize(14);
    return font;
}

SearchBar searchBar(QWidget *window)
{
    // The caption is not returned; the window owns it.
    caption(u"查找"_s, {8, 10}, window);
    return {placed(new QComboBox(window), u"ComboBox1"_s, QRect(42, 6, 120, 22)),
            placed(new QLineEdit(window), u"Edit3"_s, QRect(166, 6, 140, 22))};
}

QueryPanel queryPanel(QWidget *canvas, int width)
{
    auto *panel = placed(new QWidget(canvas), u"Panel6"_s, QRect(0, 0, width, 36));
    // Without autofill the panel would not paint its Window colour.
    panel->setAutoFillBackground(true);
    QPalette tip = panel->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    panel->setPalette(tip);
    QPalette red = panel->palette();
    // WindowText colours the caption and Text colours the line edit, so one palette serves both.
    red.setColor(QPalette::WindowText, Qt::red);
    red.setColor(QPalette::Text, Qt::red);
    caption(u"查询项目"_s, {8, 10}, panel)->setPalette(red);
    QueryPanel parts{panel, placed(new QComboBox(panel), u"ComboBox2"_s, QRect(74, 6, 120, 22)),
                     placed(new QLineEdit(panel), u"Edit4"_s, QRect(200, 6, 160, 22)),
                     placed(new QCheckBox(u"使用查询输入"_s, panel), u"CheckBox2"_s, QRect(372, 7, 130, 22))};
    parts.queryEdit->setPalette(red);
    // The input stays disabled until a caller enables it.
    parts.queryEdit->setEnabled(false);
    return parts;
}

void fillFieldBox(QComboBox *box, const QStringList &fields, const QString &remembered)
{
    box->clear();
    box->addItems(fields);
    const int chosen = box->findText(remembered, Qt::MatchExactly);
    // Worked example: if `remembered` is not among three fields, index 0 is chosen; with no fields
    // the index is -1 and nothing is chosen. findText() with MatchExactly is case-sensitive.
    box->setCurrentIndex(chosen >= 0 ? chosen : (fields.isEmpty() ? -1 : 0));
}

void entryButtons(QWidget *window, int left, int top, const std::function<void()> &save,
                  const std::function<void()> &chooseFields)
{
    const struct {
        const char16_t *name;
        const char16_t *text;
        int width;
        std::function<void()> act;
    } buttons[] = {
        {u"SpeedButton1", u"保存", 96, save},
        {u"SpeedButton3", u"选择项目编辑", 110, chooseFields},
        {u"SpeedButton2", u"返回", 90, [window] { window->close(); }},
    };
    for (const auto &entry : buttons) {
        auto *button = placed(new QToolButton(window), QString::fromUtf16(entry.name), QRect(left, top, entry.width, 30));
        button->setText(QString::fromUtf16(entry.text));
        QObject::connect(button, &QToolButton::clicked, window, entry.act);
        // Worked example: from 372 the buttons start at 372, 474 (372 + 96 + 6) and 590 (474 + 110
        // + 6).
        left += entry.width + 6;
    }
}

const QList<StampBox> &stampBoxes()
{
    // A function-local static is built on the first call and shared by every caller after it.
    static const QList<StampBox> boxes{
        {u"DBEdit4", u"录入日期"}, {u"DBEdit12", u"录入"}, {u"DBEdit3", u"修改日期"}, {u"DBEdit14", u"修改"}, {u"DBEdit2", u"密级"},
    };
    return boxes;
}

} // namespace jianjie::entry::ui::InputWindowParts
