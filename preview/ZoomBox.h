#pragma once

#include <QComboBox>

namespace jianjie::preview {

// The combo "比例" of the previews: 25 %, 50 %, 75 % and 100 %, as pixels per millimetre of the
// preview sheet.
class ZoomBox : public QComboBox
{
    Q_OBJECT

public:
    // `choice` as shown, e.g. "50%".
    explicit ZoomBox(const QString &choice, QWidget *parent = nullptr);

    double zoom() const;
    static double zoomOf(const QString &choice);
};

} // namespace jianjie::preview
