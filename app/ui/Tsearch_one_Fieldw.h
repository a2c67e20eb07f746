#pragma once

#include "CentredDialog.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace jianjie::search {
class SingleFieldSearch;
}

namespace jianjie::app::ui {

// The single-field window "单项内容查询": a field and a value, searched with the operator
// the quick search bar shows; it stays open for further searches and remembers the field
// when the user returns.
class Tsearch_one_Fieldw : public platform::CentredDialog
{
    Q_OBJECT

public:
    using Search = std::function<void(const QString &field, const QString &value)>;

    // `fields`: the quick search bar's field list in the record view, none elsewhere.
    Tsearch_one_Fieldw(const QStringList &fields, search::SingleFieldSearch &search, Search run,
                       QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void Button2Click();
    void Button1Click();

private:
    void FormActivate();

    QStringList m_fields;
    search::SingleFieldSearch &m_search;
    Search m_run;
    bool m_activated = false;

    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;
};

} // namespace jianjie::app::ui
