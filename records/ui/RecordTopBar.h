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

// The top bar of the record view: the quick search bar, the page buttons with the
// page spin box and page count, and the record buttons with the navigator.
class RecordTopBar : public QWidget {
    Q_OBJECT

public:
    explicit RecordTopBar(data::ClientDataset &dataset, QWidget *parent = nullptr);

    // Quick search: field box, operator list (the ten operators), value box.
    QComboBox *const searchFieldBox;
    QComboBox *const searchOperatorBox;
    QLineEdit *const searchValueEdit;
    // 第一页, 前一页, 后一页, 最后一页.
    QToolButton *const firstPageButton;
    QToolButton *const priorPageButton;
    QToolButton *const nextPageButton;
    QToolButton *const lastPageButton;
    QSpinBox *const currentPageBox;
    QLineEdit *const pageCountEdit;
    // 添加, 删除, 编辑, 保存, 打印.
    QPushButton *const addButton;
    QPushButton *const deleteButton;
    QPushButton *const editButton;
    QPushButton *const saveButton;
    QPushButton *const printButton;
    DatasetNavigator *const navigator;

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
