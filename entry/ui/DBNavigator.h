#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::entry::ui {

// A row of buttons that move through a dataset and insert, delete, post or cancel rows;
// each button is enabled only where its step can do something.
class DBNavigator : public QWidget
{
    Q_OBJECT

public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Post, Cancel };
    Q_ENUM(Button)

    DBNavigator(const QList<Button> &buttons, QWidget *parent = nullptr);

    void setDataset(data::ClientDataset *dataset);
    // Named nbFirst, nbPrior … nbCancel.
    QToolButton *button(Button which) const;
    // What the button does to the dataset; throws what the dataset throws.
    static void step(data::ClientDataset &dataset, Button which);

signals:
    // After the button's step ran (a record rule may have stopped it).
    void clicked(jianjie::entry::ui::DBNavigator::Button which);
    // The step failed in the service or the dataset.
    void failed();

private:
    void run(Button which);
    void updateButtons();

    QPointer<data::ClientDataset> m_dataset;
    QList<std::pair<Button, QToolButton *>> m_buttons;
};

} // namespace jianjie::entry::ui
