#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace jianjie::data {
class ClientDataset;
}

namespace jianjie::records::ui {

class DatasetNavigator;

// The top bar Panel11 of the record view: the quick search bar, the page buttons with the
// page spin box and page count, and the record buttons with the navigator.
class RecordTopBar : public QWidget {
    Q_OBJECT

public:
    explicit RecordTopBar(data::ClientDataset &dataset, QWidget *parent = nullptr);

    // Quick search: field box, operator list (the ten operators), value box.
    QComboBox *const ComboBox1;
    QComboBox *const ComboBox3;
    QLineEdit *const Edit4;
    // 第一页, 前一页, 后一页, 最后一页.
    QToolButton *const BitBtn32;
    QToolButton *const BitBtn33;
    QToolButton *const BitBtn34;
    QToolButton *const BitBtn35;
    QSpinBox *const CurrentPage;
    QLineEdit *const Edit6;
    // 添加, 删除, 编辑, 保存, 打印.
    QPushButton *const BitBtn10;
    QPushButton *const BitBtn11;
    QPushButton *const BitBtn13;
    QPushButton *const BitBtn12;
    QPushButton *const BitBtn14;
    DatasetNavigator *const DBNavigator3;

    // The field box holds the open table's fields, the first one shown.
    void setFields(const QStringList &fields);
    // Shows `field` in the field box when it is one of the open table's fields.
    void showField(const QString &field);
    // Spin value and limit and the page count box, without reloading.
    void showPages(qint64 currentPage, qint64 pageCount);
    // The field box's text is one of its items and the value box is not empty.
    bool searchConditionSet() const;
};

} // namespace jianjie::records::ui
