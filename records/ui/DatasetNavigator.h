#pragma once

#include <QWidget>

class QToolButton;

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::records::ui {

// The top bar's navigator: first, prior, next, last, insert and delete on the dataset of the
// page shown, the record dataset unless told otherwise. It asks nothing itself; the
// dataset's rules do.
class DatasetNavigator : public QWidget {
    Q_OBJECT

public:
    explicit DatasetNavigator(data::ClientDataset &dataset, QWidget *parent = nullptr);

    enum class Button { First, Prior, Next, Last, Insert, Delete };
    QToolButton *button(Button which) const;
    // The buttons act on `dataset` from now on.
    void setDataset(data::ClientDataset &dataset);
    data::ClientDataset &dataset() const { return *m_dataset; }
    // A button the user's rights forbid stays disabled, whatever the dataset's state.
    void setAllowed(Button which, bool allowed);

signals:
    // Before a button acts: edits still being typed go to the record.
    void aboutToAct();

private:
    void act(Button which);
    void updateButtons();

    data::ClientDataset *m_dataset;
    QList<QToolButton *> m_buttons;
    QList<bool> m_allowed;
};

} // namespace jianjie::records::ui
