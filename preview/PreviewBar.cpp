/*
 * Builds the horizontal toolbar the previews share and keeps its widgets as public members that
 * the owning window connects to. The constructor lays out zoom, paging, destination and print
 * controls in a fixed order. It records an insertion point just after the zoom box, so fields the
 * window adds later land there in the order they were added. The owner refreshes the destination
 * list, calibration text and page counter through the show methods whenever its state changes.
 */
#include "PreviewBar.h"

#include "ZoomBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace jianjie::preview {

namespace {

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter pressed in a field such as an offset
    // edit would click one; turning it off keeps Enter from paging or printing.
    b->setAutoDefault(false);
    return b;
}

QLabel *counter(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(40);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

} // namespace

PreviewBar::PreviewBar(const QString &zoomChoice, const QString &closeText, QWidget *parent)
    : QWidget(parent)
{
    caption = new QLabel(QStringLiteral("比例"), this);
    caption->setObjectName(QStringLiteral("zoomCaption"));
    zoom = new ZoomBox(zoomChoice, this);
    number = counter(QStringLiteral("pageNumber"), this);
    count = counter(QStringLiteral("pageCount"), this);
    prior = button(QStringLiteral("前一页"), QStringLiteral("priorButton"), this);
    next = button(QStringLiteral("后一页"), QStringLiteral("nextButton"), this);
    print = button(QStringLiteral("打印"), QStringLiteral("printButton"), this);
    close = button(closeText, QStringLiteral("closeButton"), this);
    destination = new QComboBox(this);
    destination->setObjectName(QStringLiteral("printerName"));
    calibration = new QLabel(this);
    calibration->setObjectName(QStringLiteral("calibration"));
    m_destinationCaption = new QLabel(QStringLiteral("打印到"), this);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(caption);
    m_layout->addWidget(zoom);
    // The caption and the zoom box take indexes 0 and 1, so this is 2; fields added later are
    // inserted from here, ahead of "第".
    m_fieldsAt = m_layout->count();
    m_layout->addWidget(new QLabel(QStringLiteral("第"), this));
    m_layout->addWidget(number);
    m_layout->addWidget(new QLabel(QStringLiteral("共"), this));
    m_layout->addWidget(count);
    m_layout->addWidget(prior);
    m_layout->addWidget(next);
    // The stretch pushes the destination, calibration, print and close controls to the right edge.
    m_layout->addStretch();
    m_layout->addWidget(m_destinationCaption);
    m_layout->addWidget(destination);
    m_layout->addWidget(calibration);
    m_layout->addWidget(print);
    m_layout->addWidget(close);
}

void PreviewBar::addField(const QString &text, QWidget *field)
{
    // Caption, then field, each advancing the index: the first call fills 2 and 3, the second 4
    // and 5, so fields keep the order they were added in.
    m_layout->insertWidget(m_fieldsAt++, new QLabel(text, this));
    m_layout->insertWidget(m_fieldsAt++, field);
}

QPushButton *PreviewBar::addPrintButton(const QString &text, const QString &name)
{
    QPushButton *added = button(text, name, this);
    // Always inserted directly after "打印", so a second added button goes between "打印" and the
    // first one added.
    m_layout->insertWidget(m_layout->indexOf(print) + 1, added);
    return added;
}

void PreviewBar::showDestinations(const QStringList &choices, const QString &chosen)
{
    destination->clear();
    destination->addItems(choices);
    // indexOf gives -1 when `chosen` is not in the list, which std::max turns into the first
    // entry.
    destination->setCurrentIndex(std::max(0, int(choices.indexOf(chosen))));
    // The caption, the list and the calibration text are shown or hidden together, so calibration
    // never shows without a destination.
    for (QWidget *shown : {static_cast<QWidget *>(m_destinationCaption), static_cast<QWidget *>(destination),
                           static_cast<QWidget *>(calibration)})
        shown->setVisible(!choices.isEmpty());
}

void PreviewBar::showCalibration(const PreviewPrinting &printing, const QString &templateName)
{
    // Choices are compared as text; the PDF file takes no calibration, so it gets fixed wording
    // instead of a calibration's text.
    calibration->setText(printing.chosen == printing.fileChoice
                             ? QStringLiteral("校准：PDF文件按模板原样输出，不校准")
                             : QStringLiteral("校准：%1").arg(printing.calibration(templateName).text()));
}

void PreviewBar::showPosition(qint64 shown, qint64 total)
{
    number->setText(QString::number(shown));
    count->setText(QString::number(total));
}

} // namespace jianjie::preview
