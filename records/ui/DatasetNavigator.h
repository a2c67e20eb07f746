#pragma once

#include <QWidget>

class QToolButton;

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::records::ui {

// The navigator on the record dataset: first, prior, next, last, insert and
// delete. It asks nothing itself; the record rules do.
class DatasetNavigator : public QWidget {
    Q_OBJECT

public:
    explicit DatasetNavigator(data::ClientDataset &dataset, QWidget *parent = nullptr);

    enum class Button { First, Prior, Next, Last, Insert, Delete };
    QToolButton *button(Button which) const;

signals:
    // Before a button acts: edits still being typed go to the record.
    void aboutToAct();

private:
    void act(Button which);
    void updateButtons();

    data::ClientDataset &m_dataset;
    QList<QToolButton *> m_buttons;
};

} // namespace jianjie::records::ui
