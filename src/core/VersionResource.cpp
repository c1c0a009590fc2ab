#include "core/VersionResource.h"

#include <QStringList>

namespace VersionResource {

namespace {

constexpr qsizetype kHeader = 6;

qsizetype align4(qsizetype n)
{
    return (n + 3) & ~qsizetype(3);
}

quint16 u16At(const QByteArray& block, qsizetype at)
{
    return static_cast<quint16>(
        static_cast<unsigned char>(block[at]) | (static_cast<unsigned char>(block[at + 1]) << 8));
}

struct Node
{
    qsizetype start = 0;
    qsizetype next = 0; // where the following sibling would start
    qsizetype end = 0; // the node's bytes end here, clamped to its parent
    qsizetype childrenStart = 0;
    qsizetype valueStart = 0;
    qsizetype valueBytes = 0;
    bool valueSound = false;
    QString key;
};

// The node at 'start' inside a parent that ends at 'limit'. A node that
// claims more room than its parent has is cut at the parent's end, so what
// lies before the damage can still be read; one whose header or key does not
// fit, or whose length is too short to hold its header, stops the reading.
std::optional<Node> nodeAt(const QByteArray& block, qsizetype start, qsizetype limit)
{
    if (start < 0 || limit > block.size() || start + kHeader > limit)
        return std::nullopt;
    const qsizetype length = u16At(block, start);
    const qsizetype valueLength = u16At(block, start + 2);
    const bool text = u16At(block, start + 4) == 1;
    if (length < kHeader)
        return std::nullopt;

    Node node;
    node.start = start;
    node.next = align4(start + length);
    node.end = std::min(start + length, limit);

    qsizetype at = start + kHeader;
    for (;;) {
        if (at + 2 > node.end)
            return std::nullopt;
        const quint16 c = u16At(block, at);
        at += 2;
        if (c == 0)
            break;
        node.key.append(QChar(c));
    }

    node.valueStart = align4(at);
    node.valueBytes = text ? 2 * valueLength : valueLength;
    node.valueSound = node.valueStart + node.valueBytes <= node.end;
    node.childrenStart = node.valueSound ? align4(node.valueStart + node.valueBytes) : node.end;
    return node;
}

std::optional<Node> childNamed(const QByteArray& block, const Node& parent, const QString& key)
{
    qsizetype at = parent.childrenStart;
    while (at < parent.end) {
        const std::optional<Node> child = nodeAt(block, at, parent.end);
        if (!child)
            return std::nullopt;
        if (child->key == key)
            return child;
        at = child->next;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> queryValue(const QByteArray& block, const QString& path)
{
    std::optional<Node> node = nodeAt(block, 0, std::min<qsizetype>(block.size(), kMaxBlockSize));
    if (!node || node->key != QString::fromUtf16(kRootKey))
        return std::nullopt;
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        node = childNamed(block, *node, part);
        if (!node)
            return std::nullopt;
    }
    if (!node->valueSound)
        return std::nullopt;
    return block.mid(node->valueStart, node->valueBytes);
}

QString textValue(const QByteArray& value)
{
    QString text;
    for (qsizetype at = 0; at + 2 <= value.size(); at += 2) {
        const quint16 c = u16At(value, at);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

} // namespace VersionResource
