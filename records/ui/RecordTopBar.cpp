/*
 * Lays out the bar above the record pages in two rows. The first holds the search field, operator
 * and value, the page buttons and the page number; the second holds the record buttons and a
 * navigator over the dataset. The widgets are public members that the page and the commands
 * connect to. The bar's own methods only fill the field list, pick a field, show the page position
 * and tell whether a search condition is complete.
 */
#include "RecordTopBar.h"

#include "DatasetNavigator.h"
#include "SearchCondition.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace jianjie::records::ui {

namespace {

template<typename T>
T *named(T *widget, const char *name)
{
    // Returns the same pointer, so a widget can be created, named and stored in one member
    // initializer.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QToolButton *pageButton(const char *name, QStyle::StandardPixmap icon, const QString &hint, QWidget *parent)
{
    auto *button = named(new QToolButton(parent), name);
    // The icon comes from the parent's style, so parent must not be null.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setFixedSize(25, 23);
    return button;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    return label;
}

} // namespace

RecordTopBar::RecordTopBar(data::ClientDataset &dataset, QWidget *parent)
    : QWidget(parent), searchFieldBox(named(new QComboBox(this), "ComboBox1")), searchOperatorBox(named(new QComboBox(this), "ComboBox3")),
      searchValueEdit(named(new QLineEdit(this), "Edit4")),
      firstPageButton(pageButton("BitBtn32", QStyle::SP_MediaSkipBackward, QStringLiteral("第一页"), this)),
      priorPageButton(pageButton("BitBtn33", QStyle::SP_MediaSeekBackward, QStringLiteral("前一页"), this)),
      nextPageButton(pageButton("BitBtn34", QStyle::SP_MediaSeekForward, QStringLiteral("后一页"), this)),
      lastPageButton(pageButton("BitBtn35", QStyle::SP_MediaSkipForward, QStringLiteral("最后一页"), this)),
      currentPageBox(named(new QSpinBox(this), "CurrentPage")), pageCountEdit(named(new QLineEdit(this), "Edit6")),
      addButton(named(new QPushButton(QStringLiteral("添加"), this), "BitBtn10")),
      deleteButton(named(new QPushButton(QStringLiteral("删除"), this), "BitBtn11")),
      editButton(named(new QPushButton(QStringLiteral("编辑"), this), "BitBtn13")),
      saveButton(named(new QPushButton(QStringLiteral("保存"), this), "BitBtn12")),
      printButton(named(new QPushButton(QStringLiteral("打印"), this), "BitBtn14")),
      navigator(new DatasetNavigator(dataset, this))
{
    setObjectName(QStringLiteral("Panel11"));

    searchFieldBox->setEditable(true);
    // Typed text is never added to the list, so searchConditionSet can tell a listed field from
    // free text.
    searchFieldBox->setInsertPolicy(QComboBox::NoInsert);
    searchFieldBox->setMinimumWidth(110);
    searchFieldBox->setMaxVisibleItems(24);
    searchOperatorBox->addItems(search::operatorCaptions());
    searchOperatorBox->setCurrentIndex(0);
    searchValueEdit->setMinimumWidth(140);
    // The range stays 1 to 1 until showPages gives the page count.
    currentPageBox->setRange(1, 1);
    currentPageBox->setValue(1);
    // A typed page number loads once, when it is complete.
    currentPageBox->setKeyboardTracking(false);
    currentPageBox->setMinimumWidth(70);
    pageCountEdit->setReadOnly(true);
    pageCountEdit->setFixedWidth(60);
    pageCountEdit->setText(QStringLiteral("0"));
    printButton->setEnabled(false);
    for (QPushButton *button : {addButton, deleteButton, editButton, saveButton, printButton})
        button->setMinimumWidth(56);

    auto *search = new QHBoxLayout;
    search->setSpacing(4);
    search->addWidget(caption(QStringLiteral("查找"), this));
    search->addWidget(searchFieldBox);
    search->addWidget(searchOperatorBox);
    search->addWidget(searchValueEdit);
    search->addSpacing(16);
    search->addWidget(caption(QStringLiteral("前后翻页"), this));
    for (QToolButton *button : {firstPageButton, priorPageButton, nextPageButton, lastPageButton})
        search->addWidget(button);
    search->addSpacing(8);
    search->addWidget(caption(QStringLiteral("当前页:"), this));
    search->addWidget(currentPageBox);
    search->addWidget(caption(QStringLiteral("共"), this));
    search->addWidget(pageCountEdit);
    search->addStretch();

    auto *records = new QHBoxLayout;
    records->setSpacing(4);
    for (QPushButton *button : {addButton, deleteButton, editButton, saveButton, printButton})
        records->addWidget(button);
    records->addSpacing(16);
    records->addWidget(navigator);
    records->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(search);
    layout->addLayout(records);
}

void RecordTopBar::setFields(const QStringList &fields)
{
    searchFieldBox->clear();
    searchFieldBox->addItems(fields);
    // With no fields the index is -1 and the box shows nothing.
    searchFieldBox->setCurrentIndex(fields.isEmpty() ? -1 : 0);
}

void RecordTopBar::showField(const QString &field)
{
    // MatchFixedString ignores case, so "name" picks "NAME". An empty or unknown field keeps the
    // current choice.
    const int index = searchFieldBox->findText(field, Qt::MatchFixedString);
    if (!field.isEmpty() && index >= 0)
        searchFieldBox->setCurrentIndex(index);
}

void RecordTopBar::showPages(qint64 currentPage, qint64 pageCount)
{
    // Setting the range and value emits no valueChanged, so the page does not load the page it is
    // only showing.
    const QSignalBlocker quiet(currentPageBox);
    // The count is clamped into the spin box's int range with at least 1. Example: 0 pages gives
    // the range 1 to 1, while the edit shows "0".
    currentPageBox->setRange(1, int(std::clamp<qint64>(pageCount, 1, std::numeric_limits<int>::max())));
    currentPageBox->setValue(int(currentPage));
    pageCountEdit->setText(QString::number(pageCount));
}

bool RecordTopBar::searchConditionSet() const
{
    // Unlike showField this match is exact and case-sensitive, so "name" typed while the list
    // holds "NAME" is not a condition. An empty value is not one either.
    return searchFieldBox->findText(searchFieldBox->currentText(), Qt::MatchExactly) >= 0 && !searchValueEdit->text().isEmpty();
}

} // namespace jianjie::records::ui
