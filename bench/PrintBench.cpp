// 10,000 waybills of the installed express template to one PDF through the print engine (fill,
// then draw each form on its own page), against a bare QPainter loop drawing the same strings in
// the same fonts at the same points into the same kind of PDF, in one run. The strings and
// points of the baseline come from a recorded run beforehand, so it does no filling, measuring
// or unit conversion. Also times the check before a run over the same records against the
// engine's run. Prints the medians, their ratios, the resident memory as the engine's run goes
// on and the peak.
//
//   print_pdf [FORMS]
#include "FieldSource.h"
#include "FilledWaybill.h"
#include "PrintCheck.h"
#include "PrintRun.h"
#include "PrinterTarget.h"
#include "RecordingTarget.h"
#include "TemplateDocument.h"

#include "ProgramDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace jianjie;
using namespace jianjie::templates;

namespace {

constexpr int rounds = 3;

// "VmRSS" now or "VmHWM" at its peak.
qint64 memoryKb(const QByteArray &name = "VmRSS")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Every field the template's items name, each with a value of a realistic length.
RecordList records(const QStringList &fields, int count)
{
    RecordList list(fields);
    for (int n = 1; n <= count; ++n) {
        QVariantMap row;
        for (const QString &field : fields)
            row.insert(field, QStringLiteral("%1 浙江省杭州市西湖区文三路%2号").arg(field).arg(n));
        list.append(row);
    }
    return list;
}

QStringList itemFields(const TemplateRecord &record, bool recipients)
{
    QStringList fields;
    const int count = recipients ? record.sxrCount() : record.fxrCount();
    for (int k = 1; k <= count; ++k)
        fields << (recipients ? record.sxrName(k) : record.fxrName(k));
    fields.removeDuplicates();
    return fields;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int forms = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    settings::ProgramDir::setRoot(QStringLiteral(JIANJIE_INSTALL_SOURCE));
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});

    TemplateDocument document;
    if (!document.open(QStringLiteral("快递单")).ok()) {
        std::fprintf(stderr, "the installed express template does not open\n");
        return 1;
    }
    RecordList recipients = records(itemFields(document.record(), true), forms);
    RecordList senders = records(itemFields(document.record(), false), 1);
    senders.moveTo(0);
    PrintPlan plan;
    for (int row = 0; row < forms; ++row)
        plan.rows << row;

    // What the engine draws, page by page, for the baseline to draw again.
    FilledWaybill recorded = FilledWaybill::build(document);
    printing::RecordingTarget recorder(QSize(1200, 1200));
    PrintRun(document, recorded, recipients, &senders, recorder).run(plan);
    const QList<printing::RecordingTarget::Page> pages = recorder.printedPages();
    int textsPerForm = 0;
    for (const auto &draw : pages.value(0).draws)
        textsPerForm += draw.kind == printing::RecordingTarget::Kind::Text ? 1 : 0;

    QTemporaryDir dir;
    QList<double> engineMs, bareMs, checkMs;
    QList<qint64> memory;
    for (int round = 0; round < rounds; ++round) {
        {
            const auto target = printing::PrinterTarget::pdf(dir.filePath(QStringLiteral("engine.pdf")), 1200);
            target->setUpPaper({QPageLayout::Portrait, 2300, 1270});
            FilledWaybill waybill = FilledWaybill::build(document);
            PrintRun run(document, waybill, recipients, &senders, *target);
            PrintRun::Progress progress;
            progress.formDrawn = [&](int drawn) {
                if (round == rounds - 1 && (drawn == 1 || drawn % (std::max(forms / 4, 1)) == 0))
                    memory << memoryKb();
            };
            QElapsedTimer timer;
            timer.start();
            const PrintReport report = run.run(plan, progress);
            engineMs << double(timer.nsecsElapsed()) / 1e6;
            if (report.forms != forms) {
                std::fprintf(stderr, "the engine printed %d of %d forms\n", report.forms, forms);
                return 1;
            }
        }
        {
            const FilledWaybill waybill = FilledWaybill::build(document);
            PrintCheck check(document, waybill, recipients, &senders);
            QElapsedTimer timer;
            timer.start();
            const QList<PrintProblem> problems = check.run(plan.rows);
            checkMs << double(timer.nsecsElapsed()) / 1e6;
            if (round == 0)
                std::printf("problems found by the check: %lld\n", static_cast<long long>(problems.size()));
        }
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("bare.pdf")));
            printer.setResolution(1200);
            printer.setPageLayout(QPageLayout(QPageSize(QSizeF(230, 127), QPageSize::Millimeter), QPageLayout::Portrait,
                                              QMarginsF(), QPageLayout::Millimeter));
            QElapsedTimer timer;
            timer.start();
            QPainter painter(&printer);
            bool first = true;
            for (const auto &page : pages) {
                if (!first)
                    printer.newPage();
                first = false;
                for (const auto &draw : page.draws) {
                    if (draw.kind != printing::RecordingTarget::Kind::Text)
                        continue;
                    QFont font(draw.family);
                    font.setPointSizeF(draw.pointSize);
                    painter.setFont(font);
                    painter.setPen(draw.colour);
                    painter.drawText(draw.baseline, draw.text);
                }
            }
            painter.end();
            bareMs << double(timer.nsecsElapsed()) / 1e6;
        }
    }

    const double engine = median(engineMs);
    const double bare = median(bareMs);
    std::printf("forms: %d, texts per form: %d, rounds: %d\n", forms, textsPerForm, rounds);
    std::printf("print engine (fill + draw) to PDF: %.0f ms median\n", engine);
    std::printf("bare QPainter loop to PDF:         %.0f ms median\n", bare);
    std::printf("ratio: %.2f (target <= 2)\n", engine / bare);
    const double checked = median(checkMs);
    std::printf("check before the run (fill, no drawing): %.0f ms median\n", checked);
    std::printf("check / engine to PDF: %.2f (target <= 0.5)\n", checked / engine);
    std::printf("resident memory during the last engine run (kB):");
    for (const qint64 kb : memory)
        std::printf(" %lld", static_cast<long long>(kb));
    std::printf("\npeak resident memory (kB): %lld\n", static_cast<long long>(memoryKb("VmHWM")));
    return 0;
}
