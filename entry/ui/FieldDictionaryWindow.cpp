/*
 * Dictionary window for the ready-made values of one field. editValuesOf() first opens the
 * dictionary data for the field and only then runs the window modally on it, and the constructor
 * sets its title and two columns. add() adds an entry without setting any field itself.
 */
#include "FieldDictionaryWindow.h"

#include "BusyCursor.h"
#include "DataModule.h"
#include "DictionaryValues.h"

using namespace Qt::StringLiterals;

namespace jianjie::entry::ui {

FieldDictionaryWindow::FieldDictionaryWindow(data::DataModule &module, QWidget *parent)
    : DictionaryWindow(module, QSize(356, 229), parent)
{
    setObjectName(u"Tzidianw"_s);
    setWindowTitle(u"字典管理"_s);
    showColumns({{u"字段名称"_s, 80}, {u"字典内容"_s, 120}});
}

bool FieldDictionaryWindow::editValuesOf(data::DataModule &module, const QString &field, const QStringList &selectionFields,
                                         QWidget *parent)
{
    // The match is case-insensitive. A field with no offered values gets no window and false, so
    // the caller does not refresh.
    if (!selectionFields.contains(field, Qt::CaseInsensitive))
        return false;
    try {
        // The busy cursor covers only opening the data; it is gone before the modal exec().
        const platform::BusyCursor busy;
        openDictionary(module, field);
    } catch (const std::exception &) {
        module.showMessage(u"字典数据打开失败！"_s);
        return false;
    }
    // The temporary window runs modally and is destroyed at the end of this statement.
    FieldDictionaryWindow(module, parent).exec();
    return true;
}

// The data module's insert rule writes the field's name.
void FieldDictionaryWindow::add()
{
    addEntry([](data::ClientDataset &) {});
}

} // namespace jianjie::entry::ui
