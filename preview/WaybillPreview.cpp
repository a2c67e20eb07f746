/*
 * Dialog that previews the current customer record's form as the chosen printer will place it. The
 * constructor builds the feed-mode strip, the shared bar with two offset fields, a scrolling sheet
 * panel, and a hidden instructions area in a grid. The panel paints through PrintOneBQ, which
 * refills the waybill from khzl's current record on each repaint. It then paints using the held
 * offsets, the zoom and the cached calibration. Offset edits are validated into m_left and m_top,
 * paging moves khzl, and choosing a destination reloads the calibration. A feed mode sets the
 * sheet, shows instructions and may propose offsets.
 */
#include "WaybillPreview.h"

#include "FeedModePicture.h"
#include "FeedingModes.h"
#include "PreviewBar.h"
#include "SheetPanel.h"
#include "ZoomBox.h"

#include "DatasetRecords.h"
#include "DesignerScale.h"
#include "FilledWaybill.h"
#include "PrintUnits.h"
#include "TemplateDocument.h"
#include "WaybillFiller.h"
#include "WaybillPainter.h"

#include "ListFile.h"
#include "ProgramDir.h"
#include "DataModule.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace jianjie::preview {

namespace {

using templates::TemplateRecord;

const QString badNumber = QStringLiteral("请输入正确数字！");

} // namespace

WaybillPreview::WaybillPreview(data::DataModule &module, templates::TemplateDocument &document, templates::FilledWaybill &waybill,
               QWidget *parent, PreviewPrinting printing)
    : QDialog(parent)
    , m_module(module)
    , m_document(document)
    , m_waybill(waybill)
    , m_left(document.record().zuoBianJu())
    , m_top(document.record().shangBianJu())
    , m_printing(std::move(printing))
{
    setObjectName(QStringLiteral("Tylxfw"));
    setWindowTitle(titleFor(document.name()));
    setModal(true);

    auto *strip = new QHBoxLayout;
    // Each button captures its own number from 1 to FeedingModes::Count and passes it to
    // chooseFeedMode.
    for (int picture = 1; picture <= FeedingModes::Count; ++picture) {
        auto *mode = new QToolButton(this);
        mode->setObjectName(QStringLiteral("feedMode%1").arg(picture));
        mode->setIcon(FeedModePicture::draw(picture));
        mode->setIconSize(FeedModePicture::Size);
        mode->setAutoRaise(true);
        connect(mode, &QToolButton::clicked, this, [this, picture] { chooseFeedMode(picture); });
        m_modes.append(mode);
        strip->addWidget(mode);
    }
    strip->addStretch();

    m_bar = new PreviewBar(QStringLiteral("50%"), QStringLiteral("关闭"), this);
    m_leftEdit = new QLineEdit(QString::number(m_left), this);
    m_leftEdit->setObjectName(QStringLiteral("zuoBianJu"));
    m_topEdit = new QLineEdit(QString::number(m_top), this);
    m_topEdit->setObjectName(QStringLiteral("shangBianJu"));
    m_bar->addField(QStringLiteral("左边距"), m_leftEdit);
    m_bar->addField(QStringLiteral("上边距"), m_topEdit);
    m_bar->showDestinations(m_printing.choices, m_printing.chosen);

    m_scroll = new QScrollArea(this);
    m_canvas = new QWidget;
    // The panel sits inside the canvas, 10 pixels from the left and 4 from the top; setSheet pads
    // the canvas by twice those amounts.
    m_panel = new SheetPanel([this](QPainter &painter) { PrintOneBQ(painter); }, m_canvas);
    m_panel->move(10, 4);
    m_scroll->setWidget(m_canvas);

    m_instructions = new QWidget(this);
    m_instructions->setObjectName(QStringLiteral("instructions"));
    auto *instructions = new QVBoxLayout(m_instructions);
    m_picture = new QLabel(m_instructions);
    m_picture->setObjectName(QStringLiteral("instructionPicture"));
    m_text = new QLabel(m_instructions);
    m_text->setObjectName(QStringLiteral("instructionText"));
    m_text->setWordWrap(true);
    instructions->addWidget(m_picture);
    instructions->addWidget(m_text);
    instructions->addStretch();
    // Hidden until a feed mode is chosen; showInstructions places it and shows it.
    m_instructions->hide();

    m_body = new QGridLayout;
    // The scroll area takes the centre cell (1,1), leaving (1,0), (1,2) and (0,1) for the
    // instructions; the stretch gives it the spare room.
    m_body->addWidget(m_scroll, 1, 1);
    m_body->setRowStretch(1, 1);
    m_body->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(strip);
    layout->addWidget(m_bar);
    layout->addLayout(m_body, 1);

    // A zoom change reapplies the current sheet so the panel is resized at the new zoom.
    connect(m_bar->zoom, &QComboBox::currentIndexChanged, this, [this] { setSheet(m_sheet); });
    connect(m_leftEdit, &QLineEdit::editingFinished, this, [this] { offsetEdited(m_leftEdit, m_left); });
    connect(m_topEdit, &QLineEdit::editingFinished, this, [this] { offsetEdited(m_topEdit, m_top); });
    connect(m_bar->prior, &QPushButton::clicked, this, &WaybillPreview::PriorClick);
    connect(m_bar->next, &QPushButton::clicked, this, &WaybillPreview::NextClick);
    connect(m_bar->print, &QPushButton::clicked, this, &WaybillPreview::PrintClick);
    connect(m_bar->destination, &QComboBox::textActivated, this, &WaybillPreview::destinationChosen);
    connect(m_bar->close, &QPushButton::clicked, this, &QDialog::accept);

    // Loads the calibration for the initial choice before the first paint; the panel already
    // exists, so the update it triggers is valid.
    destinationChosen(m_printing.chosen);
    const bool across = document.record().jinZhiFangXiang() == TemplateRecord::FeedDirection::Vertical;
    // Vertical feed gives a 297 × 210 mm landscape sheet, otherwise 210 × 297 mm portrait, in
    // tenths of a millimetre.
    setSheet(across ? QSize(2970, 2100) : QSize(2100, 2970));
}

QString WaybillPreview::titleFor(const QString &templateName)
{
    QString kind = QStringLiteral("快递单");
    // A later match wins, so a name containing both "信封" and "汇款单" is titled as "汇款单".
    for (const QString &other : {QStringLiteral("信封"), QStringLiteral("汇款单")}) {
        if (templateName.contains(other))
            kind = other;
    }
    const QString title = QStringLiteral("预览%1打印效果").arg(kind);
    // For example, "信封" gives just "预览信封打印效果", while "大信封" gives "预览信封打印效果（大信封）".
    if (templateName.isEmpty() || templateName == kind)
        return title;
    return QStringLiteral("%1（%2）").arg(title, templateName);
}

double WaybillPreview::zoom() const
{
    return m_bar->zoom->zoom();
}

QString WaybillPreview::zuoBianJuText() const
{
    return m_leftEdit->text();
}

QString WaybillPreview::shangBianJuText() const
{
    return m_topEdit->text();
}

void WaybillPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Until a feed mode picks a sheet, the sheet is re-derived from the template's feed direction
    // each time the window shows.
    if (!m_sheetChosen) {
        const bool across = m_document.record().jinZhiFangXiang() == TemplateRecord::FeedDirection::Vertical;
        setSheet(across ? QSize(2970, 2100) : QSize(2100, 2970));
    }
    showRecordNumber();
}

void WaybillPreview::setSheet(QSize tenthMm)
{
    // The printer gets the form's own paper, as long across as the form and as high, whichever
    // way it is fed; a sheet narrower than that would cut the form off.
    const TemplateRecord &record = m_document.record();
    const QSize form(templates::DesignerScale::shownPaper(record.changDu()),
                     templates::DesignerScale::shownPaper(record.gaoDu()));
    m_sheet = tenthMm;
    // expandedTo keeps the larger side in each direction: a 2100 × 2970 sheet with a 3000 × 2000
    // form gives 3000 × 2970, which is 300 × 297 pixels at zoom 1.0.
    m_panel->setFixedSize(SheetPanel::pixels(tenthMm.expandedTo(form), zoom()));
    // The 20 × 8 pixel padding matches the panel's 10,4 position, so the scroll range covers the
    // panel plus an equal margin.
    m_canvas->resize(m_panel->width() + 20, m_panel->height() + 8);
    m_panel->update();
}

void WaybillPreview::PrintOneBQ(QPainter &painter)
{
    templates::TemplateRecord &record = m_document.record();
    // The template record takes the preview's offsets on every repaint, before filling, so the
    // filler and painter see the values being previewed.
    record.setZuoBianJu(m_left);
    record.setShangBianJu(m_top);
    // The form is filled from khzl's current record, the sender dataset and the current time on
    // every repaint, so paging shows the new record.
    templates::DatasetRecords records(*m_module.khzl);
    templates::DatasetRecords sender(*m_module.me);
    templates::WaybillFiller::fill(m_waybill, m_document, records, &sender, QDateTime::currentDateTime());
    // At the scale the items were laid out with, as the printer places them.
    templates::WaybillPainter::paint(
        painter, m_waybill,
        templates::PrintUnits::forPreview(m_waybill.scale, zoom(), m_left, m_top).calibrated(m_calibration),
        templates::WaybillPainter::Mode::Preview);
}

void WaybillPreview::showRecordNumber()
{
    const data::ClientDataset &khzl = *m_module.khzl;
    // A closed dataset shows 0 of 0.
    m_bar->showPosition(khzl.isOpen() ? khzl.recordNumber() : 0, khzl.isOpen() ? khzl.recordCount() : 0);
}

void WaybillPreview::PriorClick()
{
    step(-1);
}

void WaybillPreview::NextClick()
{
    step(1);
}

void WaybillPreview::step(int distance)
{
    data::ClientDataset &khzl = *m_module.khzl;
    // Move errors are reported through the data module rather than propagated; the panel and the
    // counter are refreshed either way.
    try {
        if (khzl.isOpen())
            khzl.moveBy(distance);
    } catch (const std::exception &error) {
        m_module.showMessage(QString::fromUtf8(error.what()));
    }
    m_panel->update();
    showRecordNumber();
}

void WaybillPreview::PrintClick()
{
    // The signal fires first, whether or not printWaybill is set; it carries the fields' current
    // text.
    emit printClicked(m_leftEdit->text(), m_topEdit->text());
    if (m_printing.printWaybill) {
        m_printing.printWaybill(m_printing.chosen, m_leftEdit->text(), m_topEdit->text());
        m_panel->update();
    }
}

void WaybillPreview::destinationChosen(const QString &choice)
{
    // The calibration is cached here so repaints do not reload it from the store.
    m_printing.chosen = choice;
    m_calibration = m_printing.calibration(m_document.name());
    m_bar->showCalibration(m_printing, m_document.name());
    m_panel->update();
}

void WaybillPreview::offsetEdited(QLineEdit *edit, int &stored)
{
    const std::optional<qint32> value = templates::TemplateDocument::parseOffset(edit->text());
    if (!value) {
        m_module.showMessage(badNumber);
        // Invalid text is replaced by the last stored value, and the stored value is left
        // unchanged.
        edit->setText(QString::number(stored));
        return;
    }
    setOffset(edit, stored, *value);
}

void WaybillPreview::setOffset(QLineEdit *edit, int &stored, int value)
{
    // The field is rewritten as QString::number gives it, but the signal and repaint happen only
    // on a real change.
    const bool changed = stored != value;
    stored = value;
    edit->setText(QString::number(value));
    if (changed) {
        emit offsetsChanged(m_leftEdit->text(), m_topEdit->text());
        m_panel->update();
    }
}

void WaybillPreview::chooseFeedMode(int picture)
{
    // Numbers outside 1..Count are ignored, since this is also a public slot.
    if (picture < 1 || picture > FeedingModes::Count)
        return;
    for (qsizetype i = 0; i < m_modes.size(); ++i)
        m_modes.at(i)->setAutoRaise(i + 1 != picture);
    // Marks the sheet as chosen so showEvent no longer replaces it with the feed-direction
    // default.
    m_sheetChosen = true;
    setSheet(FeedingModes::mode(picture).sheet);
    showInstructions(picture);
    // Runs after setSheet because the checks read m_sheet.
    checkOffsets(picture);
}

void WaybillPreview::showInstructions(int picture)
{
    const FeedingModes::Mode &mode = FeedingModes::mode(picture);
    const QString picturePath = settings::ProgramDir::path(QStringLiteral("set"), mode.picture);
    // A missing picture file clears the picture left by an earlier mode.
    m_picture->setPixmap(QFileInfo::exists(picturePath) ? QPixmap(picturePath) : QPixmap());
    const std::optional<QStringList> text
        = settings::ListFile::read(settings::ProgramDir::path(QStringLiteral("set"), mode.text));
    // The text file's lines are joined with newlines; when it cannot be read, the text is cleared.
    m_text->setText(text ? text->join(u'\n') : QString());

    // Removed first so the widget occupies only one cell when the new mode puts it on another
    // side.
    m_body->removeWidget(m_instructions);
    switch (mode.side) {
    case FeedingModes::Side::Left:
        m_body->addWidget(m_instructions, 1, 0);
        break;
    case FeedingModes::Side::Right:
        m_body->addWidget(m_instructions, 1, 2);
        break;
    case FeedingModes::Side::Top:
        m_body->addWidget(m_instructions, 0, 1);
        break;
    }
    m_instructions->show();
}

void WaybillPreview::checkOffsets(int picture)
{
    const templates::TemplateRecord &record = m_document.record();
    // Each proposal is applied only if the user confirms it, left before top; setOffset emits
    // offsetsChanged when the value differs.
    if (const auto left = FeedingModes::leftCheck(picture, m_sheet, m_left, record.changDu());
        left && m_module.confirm(left->question)) {
        setOffset(m_leftEdit, m_left, left->value);
        m_module.showMessage(left->confirmation);
    }
    if (const auto top = FeedingModes::topCheck(picture, m_sheet, m_top, record.gaoDu());
        top && m_module.confirm(top->question)) {
        setOffset(m_topEdit, m_top, top->value);
        m_module.showMessage(top->confirmation);
    }
}

} // namespace jianjie::preview
