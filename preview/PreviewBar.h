#pragma once

#include "PreviewPrinting.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace jianjie::preview {

class ZoomBox;

// The bar both previews share: "比例" with its zoom box, room for the window's own fields,
// "第" and "共" with "前一页" and "后一页", then where to print with that printer's calibration,
// "打印" and the close button.
class PreviewBar : public QWidget
{
    Q_OBJECT

public:
    PreviewBar(const QString &zoomChoice, const QString &closeText, QWidget *parent = nullptr);

    // Puts a caption and a field after the zoom box, before the paging.
    void addField(const QString &caption, QWidget *field);
    // A button of the window's own beside "打印".
    QPushButton *addPrintButton(const QString &text, const QString &name);
    void showPosition(qint64 number, qint64 count);
    // The printers and the PDF file to print to; hidden when there is no choice.
    void showDestinations(const QStringList &choices, const QString &chosen);

    // The calibration of `printing`'s chosen printer for the template.
    void showCalibration(const PreviewPrinting &printing, const QString &templateName);

    QComboBox *destination = nullptr;
    QLabel *calibration = nullptr;

    QLabel *caption = nullptr;
    ZoomBox *zoom = nullptr;
    QLabel *number = nullptr;
    QLabel *count = nullptr;
    QPushButton *prior = nullptr;
    QPushButton *next = nullptr;
    QPushButton *print = nullptr;
    QPushButton *close = nullptr;

private:
    QHBoxLayout *m_layout = nullptr;
    QLabel *m_destinationCaption = nullptr;
    int m_fieldsAt = 0;
};

} // namespace jianjie::preview
