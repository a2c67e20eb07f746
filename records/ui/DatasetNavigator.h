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
    // A button the user's rights forbid stays disabled, whatever the dataset's state.
    void setAllowed(Button which, bool allowed);

signals:
    // Before a button acts: edits still being typed go to the record.
    void aboutToAct();

private:
    void act(Button which);
    void updateButtons();

    data::ClientDataset &m_dataset;
    QList<QToolButton *> m_buttons;
    QList<bool> m_allowed;
};

} // namespace jianjie::records::ui
