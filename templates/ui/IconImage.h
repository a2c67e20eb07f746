#pragma once

#include <QImage>
#include <QWidget>

namespace jianjie::templates::ui {

class DragFilter;

// The icon on the paper (`IconImage`): its picture stretched to its bounds, a dashed outline
// while it has none, and the path of the picture file last loaded, which the icon dialog shows.
class IconImage : public QWidget
{
    Q_OBJECT

public:
    explicit IconImage(QWidget *parent);

    const DragFilter *mouse() const { return m_mouse; }
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DragFilter *m_mouse;
    QImage m_picture;
    QString m_path;
};

} // namespace jianjie::templates::ui
