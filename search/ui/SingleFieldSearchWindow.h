#pragma once

#include "CentredDialog.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace jianjie::search {
class SingleFieldSearch;
}

namespace jianjie::search::ui {

// The single-field window "单项内容查询": a field and a value, searched with the operator
// the quick search bar shows; it stays open for further searches and remembers the field
// when the user returns.
class SingleFieldSearchWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    using Search = std::function<void(const QString &field, const QString &value)>;

    // `fields`: the quick search bar's field list in the record view, none elsewhere.
    SingleFieldSearchWindow(const QStringList &fields, search::SingleFieldSearch &search, Search run,
                       QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void searchClicked();
    void backClicked();

private:
    void firstActivation();

    QStringList m_fields;
    search::SingleFieldSearch &m_search;
    Search m_run;
    bool m_activated = false;

    QComboBox *fieldBox = nullptr;
    QLineEdit *valueEdit = nullptr;
    QPushButton *searchButton = nullptr;
    QPushButton *backButton = nullptr;
};

} // namespace jianjie::search::ui
