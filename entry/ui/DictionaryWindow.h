#pragma once

#include "BlankInsert.h"
#include "CentredDialog.h"

class QLabel;
class QTableView;

namespace jianjie::data {
class DataModule;
}

namespace jianjie::entry::ui {

// What the two dictionary editors share: a grid on `zidian`, opened beforehand by the window
// that opens the editor, edited in place, with 添加, 删除, 保存 and 返回. A save says what did
// not reach the server; 返回 over unsent edits asks before they are dropped.
class DictionaryWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    QTableView *grid() const { return m_grid; }
    // Posts what is typed and sends every change; false when something stays unsent (said).
    bool save();

protected:
    DictionaryWindow(data::DataModule &module, const QSize &size, QWidget *parent);

    void done(int result) override;
    // The grid's first column of each name, `width` pixels wide; ID never shows.
    void showColumns(const QList<std::pair<QString, int>> &columns);
    // A new row at the end, then `fill` on it; the grid edits its last shown column.
    void addEntry(const std::function<void(data::ClientDataset &)> &fill);

    virtual void add() = 0;
    // False keeps the current row (the reason was said).
    virtual bool mayDelete() { return true; }
    // False keeps every change unsent (the reason was said). Throws what the service throws.
    virtual bool maySend() { return true; }
    virtual void sent() {}

    data::DataModule &m_module;
    QLabel *m_title;

private:
    void deleteEntry();

    QTableView *m_grid;
    BlankInsert m_blank;
};

} // namespace jianjie::entry::ui
