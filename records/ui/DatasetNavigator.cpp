/*
 * Builds a row of six tool buttons that step through or change the rows of one client dataset.
 * Each button is enabled only while that dataset is open and the button is allowed. A click emits
 * aboutToAct first, so pending typing can reach the record, then hands the matching step to the
 * DBNavigator step function. setDataset can swap the dataset later, and the buttons then follow
 * the new dataset's state, row and reset signals.
 */
#include "DatasetNavigator.h"

#include "ClientDataset.h"
#include "DBNavigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace jianjie::records::ui {

using data::ClientDataset;

DatasetNavigator::DatasetNavigator(ClientDataset &dataset, QWidget *parent) : QWidget(parent), m_dataset(&dataset)
{
    setObjectName(QStringLiteral("DBNavigator3"));
    const struct {
        Button which;
        const char *name;
        QStyle::StandardPixmap icon;
        QString text;
        // Entries are listed in Button order, so a button's position in m_buttons and m_allowed
        // equals int(which).
        QString hint;
    } buttons[] = {
        {Button::First, "nbFirst", QStyle::SP_MediaSkipBackward, QString(), QStringLiteral("第一个记录")},
        {Button::Prior, "nbPrior", QStyle::SP_MediaSeekBackward, QString(), QStringLiteral("前一个记录")},
        {Button::Next, "nbNext", QStyle::SP_MediaSeekForward, QString(), QStringLiteral("后一个记录")},
        {Button::Last, "nbLast", QStyle::SP_MediaSkipForward, QString(), QStringLiteral("最后一个记录")},
        {Button::Insert, "nbInsert", QStyle::SP_CustomBase, QStringLiteral("+"), QStringLiteral("添加数据")},
        {Button::Delete, "nbDelete", QStyle::SP_CustomBase, QStringLiteral("−"), QStringLiteral("删除数据")},
    };
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto &entry : buttons) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(entry.name));
        // Only the insert and delete entries carry text; the four moves use the style's standard
        // icons.
        if (entry.text.isEmpty())
            button->setIcon(style()->standardIcon(entry.icon));
        else
            button->setText(entry.text);
        button->setToolTip(entry.hint);
        button->setFixedSize(25, 23);
        connect(button, &QToolButton::clicked, this, [this, which = entry.which] { act(which); });
        layout->addWidget(button);
        m_buttons << button;
        m_allowed << true;
    }
    setDataset(dataset);
}

void DatasetNavigator::setDataset(ClientDataset &dataset)
{
    // Drops every connection from the old dataset to this widget, so its signals stop refreshing
    // these buttons.
    disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = &dataset;
    connect(m_dataset, &ClientDataset::stateChanged, this, &DatasetNavigator::updateButtons);
    connect(m_dataset, &ClientDataset::currentRowChanged, this, &DatasetNavigator::updateButtons);
    connect(m_dataset, &ClientDataset::reset, this, &DatasetNavigator::updateButtons);
    updateButtons();
}

QToolButton *DatasetNavigator::button(Button which) const { return m_buttons.at(int(which)); }

void DatasetNavigator::setAllowed(Button which, bool allowed)
{
    m_allowed[int(which)] = allowed;
    updateButtons();
}

void DatasetNavigator::act(Button which)
{
    emit aboutToAct();
    using Step = entry::ui::DBNavigator::Button;
    // Maps this widget's Button to the navigator's step by position, so steps[int(which)] relies
    // on both lists matching entry for entry.
    constexpr Step steps[] = {Step::First, Step::Prior, Step::Next, Step::Last, Step::Insert, Step::Delete};
    try {
        entry::ui::DBNavigator::step(*m_dataset, steps[int(which)]);
    } catch (const std::exception &) {
        // The dataset keeps its row; a lost connection shows on the next page load.
    }
}

void DatasetNavigator::updateButtons()
{
    const bool open = m_dataset->isOpen();
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setEnabled(open && m_allowed.at(i));
}

} // namespace jianjie::records::ui
