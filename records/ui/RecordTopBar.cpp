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
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QToolButton *pageButton(const char *name, QStyle::StandardPixmap icon, const QString &hint, QWidget *parent)
{
    auto *button = named(new QToolButton(parent), name);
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
    : QWidget(parent), ComboBox1(named(new QComboBox(this), "ComboBox1")), ComboBox3(named(new QComboBox(this), "ComboBox3")),
      Edit4(named(new QLineEdit(this), "Edit4")),
      BitBtn32(pageButton("BitBtn32", QStyle::SP_MediaSkipBackward, QStringLiteral("第一页"), this)),
      BitBtn33(pageButton("BitBtn33", QStyle::SP_MediaSeekBackward, QStringLiteral("前一页"), this)),
      BitBtn34(pageButton("BitBtn34", QStyle::SP_MediaSeekForward, QStringLiteral("后一页"), this)),
      BitBtn35(pageButton("BitBtn35", QStyle::SP_MediaSkipForward, QStringLiteral("最后一页"), this)),
      CurrentPage(named(new QSpinBox(this), "CurrentPage")), Edit6(named(new QLineEdit(this), "Edit6")),
      BitBtn10(named(new QPushButton(QStringLiteral("添加"), this), "BitBtn10")),
      BitBtn11(named(new QPushButton(QStringLiteral("删除"), this), "BitBtn11")),
      BitBtn13(named(new QPushButton(QStringLiteral("编辑"), this), "BitBtn13")),
      BitBtn12(named(new QPushButton(QStringLiteral("保存"), this), "BitBtn12")),
      BitBtn14(named(new QPushButton(QStringLiteral("打印"), this), "BitBtn14")),
      DBNavigator3(new DatasetNavigator(dataset, this))
{
    setObjectName(QStringLiteral("Panel11"));

    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(110);
    ComboBox1->setMaxVisibleItems(24);
    ComboBox3->addItems(search::operatorCaptions());
    ComboBox3->setCurrentIndex(0);
    Edit4->setMinimumWidth(140);
    CurrentPage->setRange(1, 1);
    CurrentPage->setValue(1);
    // A typed page number loads once, when it is complete.
    CurrentPage->setKeyboardTracking(false);
    CurrentPage->setMinimumWidth(70);
    Edit6->setReadOnly(true);
    Edit6->setFixedWidth(60);
    Edit6->setText(QStringLiteral("0"));
    BitBtn14->setEnabled(false);
    for (QPushButton *button : {BitBtn10, BitBtn11, BitBtn13, BitBtn12, BitBtn14})
        button->setMinimumWidth(56);

    auto *search = new QHBoxLayout;
    search->setSpacing(4);
    search->addWidget(caption(QStringLiteral("查找"), this));
    search->addWidget(ComboBox1);
    search->addWidget(ComboBox3);
    search->addWidget(Edit4);
    search->addSpacing(16);
    search->addWidget(caption(QStringLiteral("前后翻页"), this));
    for (QToolButton *button : {BitBtn32, BitBtn33, BitBtn34, BitBtn35})
        search->addWidget(button);
    search->addSpacing(8);
    search->addWidget(caption(QStringLiteral("当前页:"), this));
    search->addWidget(CurrentPage);
    search->addWidget(caption(QStringLiteral("共"), this));
    search->addWidget(Edit6);
    search->addStretch();

    auto *records = new QHBoxLayout;
    records->setSpacing(4);
    for (QPushButton *button : {BitBtn10, BitBtn11, BitBtn13, BitBtn12, BitBtn14})
        records->addWidget(button);
    records->addSpacing(16);
    records->addWidget(DBNavigator3);
    records->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(search);
    layout->addLayout(records);
}

void RecordTopBar::setFields(const QStringList &fields)
{
    ComboBox1->clear();
    ComboBox1->addItems(fields);
    ComboBox1->setCurrentIndex(fields.isEmpty() ? -1 : 0);
}

void RecordTopBar::showField(const QString &field)
{
    const int index = ComboBox1->findText(field, Qt::MatchFixedString);
    if (!field.isEmpty() && index >= 0)
        ComboBox1->setCurrentIndex(index);
}

void RecordTopBar::showPages(qint64 currentPage, qint64 pageCount)
{
    const QSignalBlocker quiet(CurrentPage);
    CurrentPage->setRange(1, int(std::clamp<qint64>(pageCount, 1, std::numeric_limits<int>::max())));
    CurrentPage->setValue(int(currentPage));
    Edit6->setText(QString::number(pageCount));
}

bool RecordTopBar::searchConditionSet() const
{
    return ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly) >= 0 && !Edit4->text().isEmpty();
}

} // namespace jianjie::records::ui
