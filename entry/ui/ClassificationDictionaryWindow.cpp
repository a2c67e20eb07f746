/*
 * Edits one classification level of the zidian dataset through the shared dictionary window. The
 * constructor opens the level and shows the level's columns. add fills each new row with the
 * ancestor values above it. mayDelete and maySend ask the level whether sub-entries stand in the
 * way. After a save the server fully accepted, sent passes the dataset back to the level with
 * remember.
 */
#include "ClassificationDictionaryWindow.h"

#include "BusyCursor.h"
#include "DataModule.h"

#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace jianjie::entry::ui {

using data::ClientDataset;

const QString ClassificationDictionaryWindow::subEntriesMessage = u"具有下级分类的列表不能修改或者删除!"_s;

ClassificationDictionaryWindow::ClassificationDictionaryWindow(data::DataModule &module, ClassificationLevel level,
                                                               QWidget *parent)
    : DictionaryWindow(module, QSize(792, 442), parent)
    , m_level(std::move(level))
    , m_noFieldName(module.zidian->suspend(ClientDataset::Event::AfterInsert))
{
    setObjectName(u"Tkhflzdw"_s);
    setWindowTitle(u"客户分类字典编辑"_s);
    auto *hint = new QLabel(u"提示："_s, this);
    hint->setGeometry(8, height() - 36, 40, 20);
    auto *hintText = new QLabel(u"添加新记录时，软件自动填写的内容，请不要修改！"_s, this);
    hintText->setGeometry(48, height() - 36, 360, 20);
    {
        const platform::BusyCursor busy;
        // A failed open closes zidian and only reports the failure. Construction still goes on, so
        // the window appears with whatever columns the level lists.
        try {
            m_level.open(module);
        } catch (const std::exception &) {
            module.zidian->close();
            module.showMessage(u"分类字典打开失败！"_s);
        }
    }
    QList<std::pair<QString, int>> columns;
    for (const QString &name : m_level.columns())
        columns << std::pair{name, 180};
    showColumns(columns);
}

void ClassificationDictionaryWindow::add()
{
    addEntry([this](ClientDataset &zidian) {
        const QStringList ancestors = m_level.ancestors();
        // Level n writes the nth ancestor into 数据分类n. With ancestors [A, B], the new row gets
        // 数据分类1 = A and 数据分类2 = B.
        for (int level = 1; level <= ancestors.size(); ++level)
            zidian.setFieldValue(u"数据分类%1"_s.arg(level), ancestors.at(level - 1));
    });
}

bool ClassificationDictionaryWindow::mayDelete()
{
    const ClientDataset &zidian = *m_module.zidian;
    const QVariant id = zidian.fieldValue(u"ID"_s);
    bool blocked = false;
    try {
        const platform::BusyCursor busy;
        // A null ID skips the sub-entry query, so such a row is never blocked here.
        blocked = !id.isNull() && m_level.hasSubEntries(m_module, id.toLongLong());
    } catch (const std::exception &) {
        m_module.showMessage(u"分类字典查询失败！"_s);
        // A failed query counts as a refusal: the row stays.
        return false;
    }
    if (blocked)
        m_module.showMessage(subEntriesMessage);
    return !blocked;
}

bool ClassificationDictionaryWindow::maySend()
{
    ClientDataset &zidian = *m_module.zidian;
    const std::optional<qint64> blocked = m_level.blockedChange(m_module, zidian);
    if (!blocked)
        return true;
    // The clerk sees the entry that holds the save up, where it is still shown.
    for (int row = 0; row < zidian.recordCount(); ++row) {
        // If no shown row has the blocking ID, the current row stays where it is, but the message
        // and refusal still follow.
        if (zidian.value(row, zidian.fieldIndex(u"ID"_s)).toLongLong() == *blocked) {
            zidian.moveTo(row);
            break;
        }
    }
    m_module.showMessage(subEntriesMessage);
    return false;
}

void ClassificationDictionaryWindow::sent() { m_level.remember(*m_module.zidian); }

} // namespace jianjie::entry::ui
