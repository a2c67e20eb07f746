#pragma once

#include "CentredDialog.h"
#include "ServiceConnection.h"
#include "TableMaintenance.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace jianjie::tables::ui {

// "创建/删除表文件": the record tables with their fields; makes and drops tables and adds,
// widens and drops fields through the table maintenance, which checks and tells.
class TableFilesWindow : public platform::CentredDialog {
    Q_OBJECT

public:
    // `askName` asks for the name of a new table; empty when the clerk gave none.
    TableFilesWindow(data::DataModule &module, std::function<QString()> askName, QWidget *parent = nullptr);

private:
    void buildLayout();
    void fillTables();
    void showFields();
    void showField(int row);
    QString selectedTable() const;
    void addTable();
    void deleteTable();
    void addField();
    void changeField();
    void dropField();

    TableMaintenance m_maintenance;
    std::function<QString()> m_askName;
    QList<data::FieldDef> m_fields;
    QListWidget *m_tables;
    QListWidget *m_fieldList;
    QLineEdit *m_name;
    QLineEdit *m_width;
    QComboBox *m_type;
    QPushButton *m_dropField;
    QPushButton *m_changeField;
};

} // namespace jianjie::tables::ui
