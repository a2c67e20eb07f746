#pragma once

#include "PrintRun.h"

#include <QList>
#include <QString>

namespace jianjie::templates {

// The texts the print commands and the batch dialog show.
class PrintMessages
{
public:
    static inline const QString noPrintRight = QStringLiteral("无权打印信封！");
    static inline const QString noBatchRight = QStringLiteral("无权打印单据！");
    static inline const QString correctionNotNumbers = QStringLiteral("位置校正应该填写数字!");
    static inline const QString printerNotSet = QStringLiteral("不能正确设置打印机！");
    static inline const QString printing = QStringLiteral("正在打印∷∷");
    static inline const QString finished = QStringLiteral("打印任务完成");
    static inline const QString allPrinted = QStringLiteral("打印完毕");
    static inline const QString rangeOnly = QStringLiteral("选择打印记录范围时有效！");
    static inline const QString labelTooBig = QStringLiteral("标签尺寸大于纸张，无法排列！");
    static inline const QString badLabelSize = QStringLiteral("标签或纸张的尺寸不正确，无法排列标签！");

    // Numbers as runs: 1-3、5、8-10.
    static QString numbers(QList<int> values);
    // A run that failed: the target's reason, then which records printed and which did not.
    // `firstNumber` is the record number of row 0.
    static QString failed(const PrintReport &report, int firstNumber);
    // What of the template did not print, a line for each kind; empty when everything did.
    static QString unprinted(const PrintReport &report);
    // Before a single form goes to the printer: what of it will not print.
    static QString willNotPrint(const PrintReport &report);
    // The end of a run that printed forms with something missing.
    static QString didNotPrint(const PrintReport &report);
};

} // namespace jianjie::templates
