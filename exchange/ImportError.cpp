/*
 * Builds import errors that fill only the fields each kind uses, and words them for display in
 * message(). Kind::None words to an empty string, matching operator bool being false.
 */
#include "ImportError.h"

using namespace Qt::StringLiterals;

namespace jianjie::exchange {

ImportError ImportError::withText(Kind kind, const QString &text, int line)
{
    // The line stays 0 unless given, as for CannotOpen and ReadFailed.
    ImportError error(kind, line);
    error.text = text;
    return error;
}

ImportError ImportError::inBox(Kind kind, int column, const QString &columnName, const QString &typed, int targetCount)
{
    ImportError error(kind);
    error.column = column;
    error.columnName = columnName;
    error.text = typed;
    error.targetCount = targetCount;
    return error;
}

QString ImportError::message() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::CannotOpen:
        return u"无法打开文件：%1"_s.arg(text);
    case Kind::ReadFailed:
        return u"读取文件出错：%1"_s.arg(text);
    case Kind::UnknownEncoding:
        return u"文件第%1行含有无法识别的字符：文件既不是UTF-8编码，也不是GBK编码"_s.arg(line);
    case Kind::UnclosedQuote:
        return u"文件第%1行开始的引号直到文件结尾都没有结束"_s.arg(line);
    case Kind::NoHeader:
        return u"文件中没有数据"_s;
    case Kind::Cancelled:
        return u"已取消"_s;
    case Kind::NotANumber:
        // arg(column) fills the lowest placeholder, %1, first; the two-string arg then fills %2
        // and %3 in order.
        return u"第%1列“%2”的对应号“%3”不是数字"_s.arg(column).arg(columnName, text);
    case Kind::NumberOutOfRange:
        // Example: column 3, name 数量, typed 9, 5 targets gives 第3列“数量”的对应号9超出范围，只能填0到5.
        return u"第%1列“%2”的对应号%3超出范围，只能填0到%4"_s.arg(column).arg(columnName, text).arg(targetCount);
    }
    // Reached only for a kind value outside the enum.
    return {};
}

} // namespace jianjie::exchange
