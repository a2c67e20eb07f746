/*
 * Reads and writes a fixed-size binary template record held in one byte array. Numbers are 32-bit
 * little-endian integers, flags are single bytes, and texts are GBK slots that start with a length
 * byte. Every field sits at a fixed offset, and repeated items are arrays addressed by 1-based
 * slot numbers through slotAt. Getters clamp what they read and setters clamp what they write, so
 * values from a file come out within their ranges. Text setters return a TextStore that says
 * whether the text was stored, cut, refused as not GBK, or had no slot.
 */
#include "TemplateRecord.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>

namespace jianjie::templates {

namespace {

// Every text slot uses this codec; the encoders and decoders are made per call in stateless mode.
constexpr auto gbk = "GBK";

// Offsets of the fields and sizes of the repeated blocks.
constexpr qsizetype sxrPosAt = 0;
constexpr qsizetype sxrNameAt = 480;
constexpr qsizetype sxrCountAt = 2340;
constexpr qsizetype fxrPosAt = 2344;
constexpr qsizetype fxrNameAt = 2824;
constexpr qsizetype fxrCountAt = 4684;
constexpr qsizetype sxrFontAt = 4688;
constexpr qsizetype fxrFontAt = 7328;
constexpr qsizetype zuoBianJuAt = 10000;
constexpr qsizetype shangBianJuAt = 10004;
constexpr qsizetype iconVisibleAt = 10096;
constexpr qsizetype changDuAt = 10128;
constexpr qsizetype gaoDuAt = 10132;
constexpr qsizetype jinZhiFangXiangAt = 10344;
constexpr qsizetype sxrPostAt = 10348;
constexpr qsizetype fxrPostAt = 10424;
constexpr qsizetype sxrPostJianJuAt = 10500;
constexpr qsizetype fxrPostJianJuAt = 10512;
constexpr qsizetype jinEJianJuAt = 10516;
constexpr qsizetype jinEPosAt = 10536;
constexpr qsizetype iconRectAt = 10552;
constexpr qsizetype autoPrinterAt = 13686;
constexpr qsizetype messageBoxFontAt = 13688;
constexpr qsizetype jinEFontNameAt = 15008;
constexpr qsizetype jinEFontSizeAt = 15032;
constexpr qsizetype messageBoxPosAt = 15480;
constexpr qsizetype messageBoxSizeAt = 15720;
constexpr qsizetype messageBoxCountAt = 15960;
constexpr qsizetype postKuangVisibleAt = 15964;
constexpr qsizetype postBuLingAt = 15965;
constexpr qsizetype sxrZheHangAt = 15968;
constexpr qsizetype fxrZheHangAt = 16448;
constexpr qsizetype sxrDuiQiAt = 16928;

// Strides: a point and a wrap pair are two int32s each. Name, font and alignment slots have fixed
// sizes, and a slot's first byte is its length, so a slot of n bytes holds at most n − 1 bytes of
// text.
constexpr int pointBytes = 8;
constexpr int itemNameSlot = 31;
constexpr int fontBlockBytes = 44;
constexpr int faceNameSlot = 24;
constexpr int duiQiSlot = 21;

// Positions and pitches may be negative down to −limit, while extents such as widths, heights and
// lengths stay within 0..limit.
constexpr qint32 limit = TemplateRecord::ValueLimit;

// Offset of slot k (1-based) of an array, or nullopt when k is out of range.
std::optional<qsizetype> slotAt(qsizetype base, int stride, int k, int count)
{
    // Example: sxrName slot 3 starts at 480 + 2 × 31 = 542. For k = 0 or k past the count, callers
    // return a default value, false or NoSlot.
    if (k < 1 || k > count)
        return std::nullopt;
    return base + qsizetype(k - 1) * stride;
}

qint32 clampLength(qint32 value)
{
    return std::clamp(value, -limit, limit);
}

qint32 clampExtent(qint32 value)
{
    return std::clamp(value, 0, limit);
}

struct Encoded
{
    QByteArray bytes;
    TemplateRecord::TextStore store;
};

// The GBK bytes of text, cut after the last whole character that fits into maxBytes.
Encoded encodeGbk(const QString &text, int maxBytes)
{
    QStringEncoder encoder(gbk, QStringConverter::Flag::Stateless);
    QByteArray whole = encoder.encode(text);
    // If any character cannot be encoded, the whole text is refused rather than stored in part.
    if (encoder.hasError())
        return {{}, TemplateRecord::TextStore::NotGbk};
    if (whole.size() <= maxBytes)
        return {whole, TemplateRecord::TextStore::Stored};
    QByteArray cut;
    // Encodes one code point at a time so no multi-byte character is split. Example: with maxBytes
    // 5 and three two-byte characters, two fit in 4 bytes and the third would need 6.
    for (const char32_t codePoint : text.toUcs4()) {
        const QByteArray one = encoder.encode(QString::fromUcs4(&codePoint, 1));
        if (cut.size() + one.size() > maxBytes)
            break;
        cut += one;
    }
    return {cut, TemplateRecord::TextStore::Cut};
}

bool isGbk(const QString &text)
{
    QStringEncoder encoder(gbk, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return !encoder.hasError();
}

TemplateRecord::TextStore worse(TemplateRecord::TextStore a, TemplateRecord::TextStore b)
{
    // Stored is the best outcome. Otherwise a is returned if it is not Stored, else b, so a cut
    // field name is reported even when the font was stored whole.
    return a == TemplateRecord::TextStore::Stored ? b : a;
}

} // namespace

TemplateRecord::TemplateRecord()
    : m_bytes(Size, '\0')
{
}

std::optional<TemplateRecord> TemplateRecord::fromBytes(QByteArrayView bytes)
{
    // Any size other than Size is refused; open reads Size + 1 bytes so that a longer file also
    // fails here.
    if (bytes.size() != Size)
        return std::nullopt;
    TemplateRecord record;
    record.m_bytes = bytes.toByteArray();
    return record;
}

qint32 TemplateRecord::int32At(qsizetype offset) const
{
    // Reads little-endian whatever the host byte order, matching setInt32At.
    return qFromLittleEndian<qint32>(m_bytes.constData() + offset);
}

void TemplateRecord::setInt32At(qsizetype offset, qint32 value)
{
    qToLittleEndian<qint32>(value, m_bytes.data() + offset);
}

qint32 TemplateRecord::clampedAt(qsizetype offset, qint32 low, qint32 high) const
{
    return std::clamp(int32At(offset), low, high);
}

bool TemplateRecord::flagAt(qsizetype offset) const
{
    // Only a byte equal to 1 counts as on; any other value, even a nonzero one, reads as off.
    return m_bytes.at(offset) == 1;
}

void TemplateRecord::setFlagAt(qsizetype offset, bool on)
{
    m_bytes[offset] = on ? 1 : 0;
}

TemplateRecord::Point TemplateRecord::pointAt(qsizetype offset) const
{
    return {clampLength(int32At(offset)), clampLength(int32At(offset + 4))};
}

void TemplateRecord::setPointAt(qsizetype offset, Point pos)
{
    setInt32At(offset, clampLength(pos.x));
    setInt32At(offset + 4, clampLength(pos.y));
}

QString TemplateRecord::textAt(qsizetype offset, int slotBytes) const
{
    // The stored length is capped at slotBytes − 1 so a bad length byte never reads past the slot.
    // Example: a length of 200 in a 24-byte slot reads 23 bytes.
    const int length = std::min<int>(quint8(m_bytes.at(offset)), slotBytes - 1);
    QStringDecoder decoder(gbk, QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(m_bytes).sliced(offset + 1, length));
}

// Only the length byte and the text are written; the rest of the slot keeps its bytes, as
// a file written by the program leaves them.
TemplateRecord::TextStore TemplateRecord::setTextAt(qsizetype offset, int slotBytes, int maxBytes,
                                                const QString &text)
{
    // The text is limited both by the field's own maxBytes and by the room the slot has after its
    // length byte.
    const Encoded encoded = encodeGbk(text, std::min(maxBytes, slotBytes - 1));
    // A refused text returns before any byte of the slot is written.
    if (encoded.store == TextStore::NotGbk)
        return encoded.store;
    // The length byte is what textAt later uses to know where the text ends.
    m_bytes[offset] = char(encoded.bytes.size());
    m_bytes.replace(offset + 1, encoded.bytes.size(), encoded.bytes);
    return encoded.store;
}

TemplateRecord::FontBlock TemplateRecord::fontAt(qsizetype offset) const
{
    // Block layout: the face name slot at 0, the size at 24, and red, green and blue at 32, 36 and
    // 40, each clamped to its range on reading.
    return {textAt(offset, faceNameSlot), clampedAt(offset + 24, 0, FontSizeLimit),
            clampedAt(offset + 32, 0, 255), clampedAt(offset + 36, 0, 255),
            clampedAt(offset + 40, 0, 255)};
}

TemplateRecord::TextStore TemplateRecord::setFontAt(qsizetype offset, const FontBlock &font)
{
    // The face name is written first; if it is refused, the size and colours are left as they
    // were.
    const TextStore store = setTextAt(offset, faceNameSlot, FaceNameBytes, font.faceName);
    if (store == TextStore::NotGbk)
        return store;
    // The size is clamped to 0..FontSizeLimit and each colour channel to 0..255, the same ranges
    // fontAt reads with.
    setInt32At(offset + 24, std::clamp(font.size, 0, FontSizeLimit));
    setInt32At(offset + 32, std::clamp(font.red, 0, 255));
    setInt32At(offset + 36, std::clamp(font.green, 0, 255));
    setInt32At(offset + 40, std::clamp(font.blue, 0, 255));
    return store;
}

TemplateRecord::PostBlock TemplateRecord::postAt(qsizetype offset) const
{
    // Block layout: the position at 0, the field name slot at 8, and a font block at 32.
    return {pointAt(offset), textAt(offset + 8, faceNameSlot), fontAt(offset + 32)};
}

TemplateRecord::TextStore TemplateRecord::setPostAt(qsizetype offset, const PostBlock &post)
{
    // Both texts are checked before anything is written, so a refusal changes nothing.
    if (!isGbk(post.fieldName) || !isGbk(post.font.faceName))
        return TextStore::NotGbk;
    // From here a text can only be cut, not refused, since both texts passed isGbk above.
    setPointAt(offset, post.pos);
    const TextStore name = setTextAt(offset + 8, faceNameSlot, PostNameBytes, post.fieldName);
    return worse(name, setFontAt(offset + 32, post.font));
}

TemplateRecord::ZheHang TemplateRecord::zheHangAt(qsizetype offset) const
{
    return {clampLength(int32At(offset)), clampLength(int32At(offset + 4))};
}

void TemplateRecord::setZheHangAt(qsizetype offset, ZheHang wrap)
{
    setInt32At(offset, clampLength(wrap.margin));
    setInt32At(offset + 4, clampLength(wrap.gap));
}

TemplateRecord::Point TemplateRecord::sxrPos(int k) const
{
    const auto at = slotAt(sxrPosAt, pointBytes, k, ItemSlots);
    // An out-of-range k reads as a zero point; the setter then writes nothing and returns false.
    return at ? pointAt(*at) : Point{};
}

bool TemplateRecord::setSxrPos(int k, Point pos)
{
    const auto at = slotAt(sxrPosAt, pointBytes, k, ItemSlots);
    if (at)
        setPointAt(*at, pos);
    return at.has_value();
}

QString TemplateRecord::sxrName(int k) const
{
    const auto at = slotAt(sxrNameAt, itemNameSlot, k, ItemSlots);
    return at ? textAt(*at, itemNameSlot) : QString();
}

TemplateRecord::TextStore TemplateRecord::setSxrName(int k, const QString &field)
{
    const auto at = slotAt(sxrNameAt, itemNameSlot, k, ItemSlots);
    // NoSlot tells a bad k apart from a text that was refused or cut.
    return at ? setTextAt(*at, itemNameSlot, ItemNameBytes, field) : TextStore::NoSlot;
}

int TemplateRecord::sxrCount() const
{
    // A count in the file outside 0..ItemSlots is clamped rather than rejected.
    return clampedAt(sxrCountAt, 0, ItemSlots);
}

void TemplateRecord::setSxrCount(int count)
{
    setInt32At(sxrCountAt, std::clamp(count, 0, ItemSlots));
}

TemplateRecord::FontBlock TemplateRecord::sxrFont(int k) const
{
    const auto at = slotAt(sxrFontAt, fontBlockBytes, k, ItemSlots);
    return at ? fontAt(*at) : FontBlock{};
}

TemplateRecord::TextStore TemplateRecord::setSxrFont(int k, const FontBlock &font)
{
    const auto at = slotAt(sxrFontAt, fontBlockBytes, k, ItemSlots);
    return at ? setFontAt(*at, font) : TextStore::NoSlot;
}

TemplateRecord::ZheHang TemplateRecord::sxrZheHang(int k) const
{
    // A wrap pair uses the point stride: the margin at 0 and the gap at 4.
    const auto at = slotAt(sxrZheHangAt, pointBytes, k, ItemSlots);
    return at ? zheHangAt(*at) : ZheHang{};
}

bool TemplateRecord::setSxrZheHang(int k, ZheHang wrap)
{
    const auto at = slotAt(sxrZheHangAt, pointBytes, k, ItemSlots);
    if (at)
        setZheHangAt(*at, wrap);
    return at.has_value();
}

QString TemplateRecord::sxrDuiQi(int k) const
{
    const auto at = slotAt(sxrDuiQiAt, duiQiSlot, k, ItemSlots);
    return at ? textAt(*at, duiQiSlot) : QString();
}

TemplateRecord::TextStore TemplateRecord::setSxrDuiQi(int k, const QString &alignment)
{
    const auto at = slotAt(sxrDuiQiAt, duiQiSlot, k, ItemSlots);
    return at ? setTextAt(*at, duiQiSlot, DuiQiBytes, alignment) : TextStore::NoSlot;
}

TemplateRecord::Point TemplateRecord::fxrPos(int k) const
{
    const auto at = slotAt(fxrPosAt, pointBytes, k, ItemSlots);
    return at ? pointAt(*at) : Point{};
}

bool TemplateRecord::setFxrPos(int k, Point pos)
{
    const auto at = slotAt(fxrPosAt, pointBytes, k, ItemSlots);
    if (at)
        setPointAt(*at, pos);
    return at.has_value();
}

QString TemplateRecord::fxrName(int k) const
{
    const auto at = slotAt(fxrNameAt, itemNameSlot, k, ItemSlots);
    return at ? textAt(*at, itemNameSlot) : QString();
}

TemplateRecord::TextStore TemplateRecord::setFxrName(int k, const QString &field)
{
    const auto at = slotAt(fxrNameAt, itemNameSlot, k, ItemSlots);
    return at ? setTextAt(*at, itemNameSlot, ItemNameBytes, field) : TextStore::NoSlot;
}

int TemplateRecord::fxrCount() const
{
    return clampedAt(fxrCountAt, 0, ItemSlots);
}

void TemplateRecord::setFxrCount(int count)
{
    setInt32At(fxrCountAt, std::clamp(count, 0, ItemSlots));
}

TemplateRecord::FontBlock TemplateRecord::fxrFont(int k) const
{
    const auto at = slotAt(fxrFontAt, fontBlockBytes, k, ItemSlots);
    return at ? fontAt(*at) : FontBlock{};
}

TemplateRecord::TextStore TemplateRecord::setFxrFont(int k, const FontBlock &font)
{
    const auto at = slotAt(fxrFontAt, fontBlockBytes, k, ItemSlots);
    return at ? setFontAt(*at, font) : TextStore::NoSlot;
}

TemplateRecord::ZheHang TemplateRecord::fxrZheHang(int k) const
{
    const auto at = slotAt(fxrZheHangAt, pointBytes, k, ItemSlots);
    return at ? zheHangAt(*at) : ZheHang{};
}

bool TemplateRecord::setFxrZheHang(int k, ZheHang wrap)
{
    const auto at = slotAt(fxrZheHangAt, pointBytes, k, ItemSlots);
    if (at)
        setZheHangAt(*at, wrap);
    return at.has_value();
}

TemplateRecord::PostBlock TemplateRecord::sxrPost() const
{
    return postAt(sxrPostAt);
}

TemplateRecord::TextStore TemplateRecord::setSxrPost(const PostBlock &post)
{
    // The sxr and fxr post blocks share postAt's layout; only the base offset differs.
    return setPostAt(sxrPostAt, post);
}

TemplateRecord::PostBlock TemplateRecord::fxrPost() const
{
    return postAt(fxrPostAt);
}

TemplateRecord::TextStore TemplateRecord::setFxrPost(const PostBlock &post)
{
    return setPostAt(fxrPostAt, post);
}

qint32 TemplateRecord::sxrPostJianJu() const
{
    return clampLength(int32At(sxrPostJianJuAt));
}

void TemplateRecord::setSxrPostJianJu(qint32 pitch)
{
    setInt32At(sxrPostJianJuAt, clampLength(pitch));
}

qint32 TemplateRecord::fxrPostJianJu() const
{
    return clampLength(int32At(fxrPostJianJuAt));
}

void TemplateRecord::setFxrPostJianJu(qint32 pitch)
{
    setInt32At(fxrPostJianJuAt, clampLength(pitch));
}

qint32 TemplateRecord::zuoBianJu() const
{
    return clampLength(int32At(zuoBianJuAt));
}

void TemplateRecord::setZuoBianJu(qint32 offset)
{
    setInt32At(zuoBianJuAt, clampLength(offset));
}

qint32 TemplateRecord::shangBianJu() const
{
    return clampLength(int32At(shangBianJuAt));
}

void TemplateRecord::setShangBianJu(qint32 offset)
{
    setInt32At(shangBianJuAt, clampLength(offset));
}

qint32 TemplateRecord::changDu() const
{
    // A negative stored length reads as 0, because extents are clamped to 0..limit.
    return clampExtent(int32At(changDuAt));
}

void TemplateRecord::setChangDu(qint32 length)
{
    setInt32At(changDuAt, clampExtent(length));
}

qint32 TemplateRecord::gaoDu() const
{
    return clampExtent(int32At(gaoDuAt));
}

void TemplateRecord::setGaoDu(qint32 height)
{
    setInt32At(gaoDuAt, clampExtent(height));
}

TemplateRecord::FeedDirection TemplateRecord::jinZhiFangXiang() const
{
    // Only the value 1 means vertical, and any other stored value reads as horizontal; the setter
    // writes only 0 or 1.
    return int32At(jinZhiFangXiangAt) == 1 ? FeedDirection::Vertical : FeedDirection::Horizontal;
}

void TemplateRecord::setJinZhiFangXiang(FeedDirection direction)
{
    setInt32At(jinZhiFangXiangAt, direction == FeedDirection::Vertical ? 1 : 0);
}

bool TemplateRecord::autoPrinter() const
{
    return flagAt(autoPrinterAt);
}

void TemplateRecord::setAutoPrinter(bool on)
{
    setFlagAt(autoPrinterAt, on);
}

TemplateRecord::Point TemplateRecord::jinEPos() const
{
    return pointAt(jinEPosAt);
}

void TemplateRecord::setJinEPos(Point pos)
{
    setPointAt(jinEPosAt, pos);
}

qint32 TemplateRecord::jinEJianJu() const
{
    return clampLength(int32At(jinEJianJuAt));
}

void TemplateRecord::setJinEJianJu(qint32 pitch)
{
    setInt32At(jinEJianJuAt, clampLength(pitch));
}

QString TemplateRecord::jinEFontName() const
{
    // Uses the same slot size and byte limit as a font block's face name.
    return textAt(jinEFontNameAt, faceNameSlot);
}

TemplateRecord::TextStore TemplateRecord::setJinEFontName(const QString &face)
{
    return setTextAt(jinEFontNameAt, faceNameSlot, FaceNameBytes, face);
}

qint32 TemplateRecord::jinEFontSize() const
{
    // Clamped the same way as the size in a font block.
    return clampedAt(jinEFontSizeAt, 0, FontSizeLimit);
}

void TemplateRecord::setJinEFontSize(qint32 size)
{
    setInt32At(jinEFontSizeAt, std::clamp(size, 0, FontSizeLimit));
}

bool TemplateRecord::iconVisible() const
{
    return flagAt(iconVisibleAt);
}

void TemplateRecord::setIconVisible(bool visible)
{
    setFlagAt(iconVisibleAt, visible);
}

QRect TemplateRecord::iconRect() const
{
    // Left and top may be negative, while width and height are clamped to 0..limit. The rectangle
    // is built from width and height, so those are what is stored, not right and bottom.
    return {clampLength(int32At(iconRectAt)), clampLength(int32At(iconRectAt + 4)),
            clampExtent(int32At(iconRectAt + 8)), clampExtent(int32At(iconRectAt + 12))};
}

void TemplateRecord::setIconRect(const QRect &rect)
{
    setInt32At(iconRectAt, clampLength(rect.left()));
    setInt32At(iconRectAt + 4, clampLength(rect.top()));
    setInt32At(iconRectAt + 8, clampExtent(rect.width()));
    setInt32At(iconRectAt + 12, clampExtent(rect.height()));
}

int TemplateRecord::messageBoxCount() const
{
    return clampedAt(messageBoxCountAt, 0, MessageSlots);
}

void TemplateRecord::setMessageBoxCount(int count)
{
    setInt32At(messageBoxCountAt, std::clamp(count, 0, MessageSlots));
}

TemplateRecord::Point TemplateRecord::messageBoxPos(int k) const
{
    const auto at = slotAt(messageBoxPosAt, pointBytes, k, MessageSlots);
    return at ? pointAt(*at) : Point{};
}

bool TemplateRecord::setMessageBoxPos(int k, Point pos)
{
    const auto at = slotAt(messageBoxPosAt, pointBytes, k, MessageSlots);
    if (at)
        setPointAt(*at, pos);
    return at.has_value();
}

QSize TemplateRecord::messageBoxSize(int k) const
{
    const auto at = slotAt(messageBoxSizeAt, pointBytes, k, MessageSlots);
    // Both halves are extents and clamp to 0..limit; an out-of-range k gives 0 × 0.
    return at ? QSize(clampExtent(int32At(*at)), clampExtent(int32At(*at + 4))) : QSize(0, 0);
}

bool TemplateRecord::setMessageBoxSize(int k, QSize size)
{
    const auto at = slotAt(messageBoxSizeAt, pointBytes, k, MessageSlots);
    if (at) {
        setInt32At(*at, clampExtent(size.width()));
        setInt32At(*at + 4, clampExtent(size.height()));
    }
    return at.has_value();
}

TemplateRecord::FontBlock TemplateRecord::messageBoxFont(int k) const
{
    const auto at = slotAt(messageBoxFontAt, fontBlockBytes, k, MessageSlots);
    return at ? fontAt(*at) : FontBlock{};
}

TemplateRecord::TextStore TemplateRecord::setMessageBoxFont(int k, const FontBlock &font)
{
    const auto at = slotAt(messageBoxFontAt, fontBlockBytes, k, MessageSlots);
    return at ? setFontAt(*at, font) : TextStore::NoSlot;
}

bool TemplateRecord::postKuangVisible() const
{
    return flagAt(postKuangVisibleAt);
}

void TemplateRecord::setPostKuangVisible(bool visible)
{
    setFlagAt(postKuangVisibleAt, visible);
}

bool TemplateRecord::postBuLing() const
{
    // This flag is the byte right after postKuangVisible's; each is one byte, read as on only when
    // it equals 1.
    return flagAt(postBuLingAt);
}

void TemplateRecord::setPostBuLing(bool on)
{
    setFlagAt(postBuLingAt, on);
}

} // namespace jianjie::templates
