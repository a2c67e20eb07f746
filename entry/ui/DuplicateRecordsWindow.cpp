/*
 * Lays out a fixed-size dialog over module.s4. The dialog holds a scroll area whose canvas carries
 * EditRows built for the shown fields, a line of disabled DBEdit stamp boxes, a navigator with
 * only the four move buttons, and a 返回 button. Every row and box is bound to the same dataset, so
 * a navigator move refreshes them all at once. The window builds everything in its constructor and
 * keeps only the EditRows pointer.
 */
#include "DuplicateRecordsWindow.h"

#include "DBEdit.h"
#include "DBNavigator.h"
#include "DataModule.h"
#include "EditFieldFiles.h"
#include "EditFieldList.h"
#include "EditRows.h"
#include "InputWindowParts.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace jianjie::entry::ui {

namespace {

// Shared by the scroll area and EditRows::build, so the rows are laid out to the box's full width.
constexpr int scrollBoxWidth = 739;

// The record input window's rows less its system fields; 备注 stays.
QStringList shownFields(const QString &table, const QStringList &fields)
{
    // System fields are dropped from the shown list, compared without regard to case, except 备注.
    QStringList hidden = EditFieldList::systemFields();
    hidden.removeAll(u"备注"_s);
    // Which fields appear, and in what order, comes from EditFieldList::shownFields over the
    // table's records edit list and `fields`. Only then are the system fields filtered out.
    QStringList shown = EditFieldList::shownFields(EditFieldFiles::ensuredRecords(table).editList, fields);
    shown.removeIf([&hidden](const QString &field) { return hidden.contains(field, Qt::CaseInsensitive); });
    return shown;
}

} // namespace

DuplicateRecordsWindow::DuplicateRecordsWindow(data::DataModule &module, const QStringList &fields, QWidget *parent)
    : CentredDialog(parent)
{
    setObjectName(u"Tshow"_s);
    setWindowTitle(u"重复记录显示窗口"_s);
    setFont(InputWindowParts::windowFont());
    setFixedSize(739, 534);
    data::ClientDataset *matches = module.s4;

    auto *scrollBox = new QScrollArea(this);
    scrollBox->setObjectName(u"ScrollBox1"_s);
    scrollBox->setGeometry(0, 0, scrollBoxWidth, 430);
    // Horizontal scrolling is off, and widgetResizable makes the canvas match the box's width;
    // only vertical scrolling remains.
    scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox->setWidgetResizable(true);
    auto *canvas = new QWidget;
    scrollBox->setWidget(canvas);
    const QStringList shown = shownFields(module.session().CurrentTable, fields);
    // Every box only shows: the matches are records of their own, not the one being typed.
    m_rows = new EditRows(canvas, *matches, {u"show"_s, 60, shown});
    m_rows->build(shown, scrollBoxWidth);

    int left = 8;
    for (const auto &stamp : InputWindowParts::stampBoxes()) {
        // The 密级 box is 60 px wide and the others 136, each followed by an 8 px gap.
        const int width = QStringView(stamp.field) == u"密级" ? 60 : 136;
        auto *caption = new QLabel(QString::fromUtf16(stamp.field), this);
        caption->setGeometry(left, 440, width, 18);
        auto *box = new DBEdit(this);
        box->setObjectName(QString::fromUtf16(stamp.name));
        box->setGeometry(left, 460, width, 22);
        box->setField(matches, QString::fromUtf16(stamp.field));
        // Disabled whatever showValue sets, so the stamps can only be read.
        box->setEnabled(false);
        left += width + 8;
    }

    auto *navigator = new DBNavigator({DBNavigator::Button::First, DBNavigator::Button::Prior, DBNavigator::Button::Next,
                                       DBNavigator::Button::Last},
                                      this);
    navigator->setObjectName(u"DBNavigator1"_s);
    navigator->setGeometry(8, 498, 96, 22);
    navigator->setDataset(matches);

    auto *back = new QToolButton(this);
    back->setObjectName(u"SpeedButton2"_s);
    back->setText(u"返回"_s);
    back->setGeometry(640, 494, 90, 30);
    connect(back, &QToolButton::clicked, this, &QWidget::close);
}

} // namespace jianjie::entry::ui
