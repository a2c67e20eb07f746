#pragma once

#include <QDialog>

namespace jianjie::platform {

// A dialog that opens in the middle of its screen, whatever window it belongs to.
class CentredDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CentredDialog(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace jianjie::platform
