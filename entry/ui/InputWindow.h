#pragma once

#include "CentredDialog.h"

namespace jianjie::data {
class DataModule;
}

namespace jianjie::entry::ui {

// What the record and sender input windows share: InputWindowOpen is set from creation until
// the window closes, so an insert elsewhere opens no second input window, and the window's
// content is built once, when it is first shown.
class InputWindow : public platform::CentredDialog
{
    Q_OBJECT

public:
    ~InputWindow() override;

protected:
    InputWindow(data::DataModule &module, QWidget *parent);

    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    // Once: a rebuild at every activation would free the row whose key opened the message
    // that activated the window again.
    virtual void firstShown() = 0;

    data::DataModule &m_module;

private:
    bool m_shown = false;
};

} // namespace jianjie::entry::ui
