#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace jianjie::preview {

class ZoomBox;

// The bar both previews share: "比例" with its zoom box, room for the window's own fields,
// "第" and "共" with "前一页" and "后一页", then "打印" and the close button.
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
    int m_fieldsAt = 0;
};

} // namespace jianjie::preview
