/*
 * Builds a dialog that lists the view-right groups beside an editable mark text. Double-clicking a
 * group passes the current text and that group to ViewMarks::withGroup and shows the result. The
 * two buttons apply the text either to the current record through ViewMarks or to every record of
 * the current listing through updateCurrentListing. Both paths check the administrator right on
 * the data module first and return false without it.
 */
#include "ViewRightsWindow.h"

#include "BusyCursor.h"
#include "CurrentListingUpdate.h"
#include "DataModule.h"
#include "RecordPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace jianjie::tables::ui {

ViewRightsWindow::ViewRightsWindow(data::DataModule &module, records::ui::RecordPage &records, QWidget *parent)
    : platform::CentredDialog(parent)
    , m_module(module)
    , m_records(records)
    , m_marks(module)
    , m_groups(new QListWidget)
    , m_text(new QLineEdit)
{
    setObjectName(u"Tsetdataqxw"_s);
    setWindowTitle(u"设置数据查看权限"_s);
    m_groups->setObjectName(u"ListBox1"_s);
    m_text->setObjectName(u"Edit1"_s);
    auto *current = new QPushButton(u"更改当前"_s);
    current->setObjectName(u"Button1"_s);
    auto *all = new QPushButton(u"更改所有"_s);
    all->setObjectName(u"Button3"_s);
    auto *back = new QPushButton(u"返回"_s);
    back->setObjectName(u"Button2"_s);
    auto *note = new QLabel(u"注意：\n数据修改后，不可恢复！\n修改针对当前显示所有数据"_s);
    note->setObjectName(u"Label3"_s);
    note->setStyleSheet(u"color: #c00000"_s);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(u"查看权限"_s));
    right->addWidget(m_text);
    right->addWidget(current);
    right->addWidget(all);
    right->addWidget(note);
    right->addStretch();
    right->addWidget(back);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(u"组列表"_s));
    left->addWidget(m_groups, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    resize(420, 300);

    // A failure while reading the group choices falls back to the single ViewMarks::everyone
    // entry, so the dialog still opens with something to pick.
    try {
        const platform::BusyCursor busy;
        m_groups->addItems(m_marks.choices());
    } catch (const std::exception &) {
        m_groups->addItem(ViewMarks::everyone);
    }
    // The edit starts from the current record's mark, and double-clicks build on whatever text is
    // there.
    m_text->setText(m_marks.currentMark());

    connect(m_groups, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { m_text->setText(ViewMarks::withGroup(m_text->text(), item->text())); });
    connect(current, &QPushButton::clicked, this, &ViewRightsWindow::markCurrent);
    connect(all, &QPushButton::clicked, this, &ViewRightsWindow::markListing);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
}

bool ViewRightsWindow::markCurrent()
{
    // The right is checked on each click. Without the 管理员 right nothing changes and false is
    // returned.
    if (!m_module.right(u"管理员"_s))
        return false;
    return m_marks.markCurrent(m_text->text());
}

bool ViewRightsWindow::markListing()
{
    if (!m_module.right(u"管理员"_s))
        return false;
    // Hands the ViewMarks::field name and the new text to updateCurrentListing for the whole
    // current listing, with a description made of a label and the text.
    return updateCurrentListing(m_module, m_records, {ViewMarks::field, m_text->text(), std::nullopt, false},
                                u"修改数据访问权限: "_s + m_text->text());
}

} // namespace jianjie::tables::ui
