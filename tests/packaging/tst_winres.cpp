// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The Windows resources as the MinGW resource compiler built them (the .res that the
// winres_compile step writes): the version information with its keys and values, and the
// application icon with both heart images.
#include "support/guardedtest.h"

#include "bytes.h"

#include <QMap>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {
// Checks a compiled resource file against fixed expected values and against an .ico file. parseRes
// splits the bytes into entries, parseVersionNode turns the version entry into a tree, and the
// test slots look up keys in that tree or compare the icon entries. initTestCase has to run first:
// it fills m_resources and m_version, which the other slots read without testing them again. The
// errors the parsers throw become a test failure there, and Qt Test then skips the remaining
// slots.
constexpr int kRtIcon = 3;
constexpr int kRtGroupIcon = 14;
constexpr int kRtVersion = 16;

// Adding 3 and clearing the two low bits rounds up to a multiple of 4: 5 becomes 8, while 8 stays
// 8.
qsizetype alignedTo4(qsizetype offset)
{
    return (offset + 3) & ~qsizetype(3);
}

// A NUL-terminated UTF-16 string at offset; moves offset past the terminator.
QString readUtf16(const QByteArray &bytes, qsizetype &offset)
{
    QString text;
    // Needs two whole bytes for each unit, so a string that runs to the end of the data without a
    // terminator throws instead of reading past it.
    while (offset + 2 <= bytes.size()) {
        const quint16 unit = le16(bytes, offset);
        offset += 2;
        if (unit == 0)
            return text;
        text.append(QChar(unit));
    }
    throw std::runtime_error("unterminated string");
}

// A resource type or name: a number, or a string where the number field holds -1.
struct Ident
{
    int id = -1;
    QString name;
};

Ident readIdent(const QByteArray &bytes, qsizetype &offset)
{
    // The marker and the number take 4 bytes together. Any other first unit already belongs to a
    // string, so the offset stays put for readUtf16.
    if (le16(bytes, offset) == 0xFFFF) {
        Ident ident{le16(bytes, offset + 2), {}};
        offset += 4;
        return ident;
    }
    // An id of -1 can't equal a 16-bit number, so an entry with a string type matches none of the
    // kRt constants.
    return {-1, readUtf16(bytes, offset)};
}

struct Resource
{
    Ident type;
    Ident name;
    QByteArray data;
};

// The 32-bit .res layout: a header per resource (sizes, type, name, flags), then its data,
// each padded to 4 bytes. The first, empty entry only marks the format.
QList<Resource> parseRes(const QByteArray &bytes)
{
    QList<Resource> resources;
    qsizetype offset = 0;
    while (offset + 8 <= bytes.size()) {
        const quint32 dataSize = le32(bytes, offset);
        const quint32 headerSize = le32(bytes, offset + 4);
        // 16 bytes hold the two sizes and two numeric identifiers, the smallest header possible.
        // The sum is taken in 64 bits because two large 32-bit sizes could wrap around and pass
        // the check.
        if (headerSize < 16 || quint64(offset) + headerSize + dataSize > quint64(bytes.size()))
            throw std::runtime_error("truncated resource");
        qsizetype cursor = offset + 8;
        Resource resource;
        resource.type = readIdent(bytes, cursor);
        resource.name = readIdent(bytes, cursor);
        // The data is found from the header size, not from the cursor, which stops after the name
        // with header fields still to come.
        resource.data = bytes.mid(offset + headerSize, dataSize);
        if (dataSize > 0)
            resources.append(resource);
        // The padding isn't counted in the sizes: a 32-byte header with 5 bytes of data at offset
        // 0 ends at 37, and the next entry starts at 40.
        offset = alignedTo4(offset + headerSize + dataSize);
    }
    return resources;
}

// A node of the version information: key, value (binary, or UTF-16 text) and children.
struct VersionNode
{
    QString key;
    QByteArray value;
    QString text;
    QList<VersionNode> children;

    // Looks at direct children only and gives the first match, or null. The pointer is into this
    // node's list, so it holds only while the node stays alive and unchanged.
    const VersionNode *child(const QString &wanted) const
    {
        for (const VersionNode &node : children) {
            if (node.key == wanted)
                return &node;
        }
        return nullptr;
    }
};

// Reads one block and, by recursion, the blocks nested in it. Offsets count from the start of the
// whole resource, which is also what the 4-byte alignment is measured from.
VersionNode parseVersionNode(const QByteArray &bytes, qsizetype offset)
{
    const quint16 length = le16(bytes, offset);
    const quint16 valueLength = le16(bytes, offset + 2);
    const bool isText = le16(bytes, offset + 4) == 1;
    const qsizetype end = offset + length;
    // The length includes the 6 bytes of the three leading fields. Refusing less also keeps the
    // loop over children moving forward, since it steps by this length.
    if (length < 6 || end > bytes.size())
        throw std::runtime_error("truncated version block");
    VersionNode node;
    qsizetype cursor = offset + 6;
    node.key = readUtf16(bytes, cursor);
    cursor = alignedTo4(cursor);
    // Text values count UTF-16 units, binary ones bytes.
    const qsizetype valueBytes = isText ? 2 * valueLength : valueLength;
    node.value = bytes.mid(cursor, valueBytes);
    if (isText) {
        qsizetype textCursor = cursor;
        // With no value there is no terminator to find, and readUtf16 would take bytes of whatever
        // follows as text.
        node.text = valueLength ? readUtf16(bytes, textCursor) : QString();
    }
    cursor = alignedTo4(cursor + valueBytes);
    // For a block without children the aligned cursor may already lie past the end, because the
    // block's length need not include its last padding.
    while (cursor < end) {
        node.children.append(parseVersionNode(bytes, cursor));
        cursor = alignedTo4(cursor + le16(bytes, cursor));
    }
    return node;
}

} // namespace

class TestWinRes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QByteArray res = readFile(QStringLiteral(ROSEQUILL_RES_FILE));
        QVERIFY2(!res.isEmpty(), "the compiled resource is missing: run winres_compile first");
        try {
            m_resources = parseRes(res);
            for (const Resource &resource : std::as_const(m_resources)) {
                if (resource.type.id == kRtVersion) {
                    QCOMPARE(resource.name.id, 1); // where the Windows version API looks
                    m_version = parseVersionNode(resource.data, 0);
                }
            }
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        QVERIFY2(m_version, "no version resource");
        QCOMPARE(m_version->key, QStringLiteral("VS_VERSION_INFO"));
    }

    void numericVersion()
    {
        // The root's value is binary. The size is checked first because the reads below reach into
        // it at fixed offsets. A version spans two 32-bit fields of two halves each, so 0x00010000
        // followed by 0 is 1.0.0.0.
        const QByteArray fixed = m_version->value;
        QCOMPARE(fixed.size(), 52); // VS_FIXEDFILEINFO
        QCOMPARE(le32(fixed, 0), quint32(0xFEEF04BD));
        QCOMPARE(le32(fixed, 8), quint32(0x00010000));  // file version 1.0
        QCOMPARE(le32(fixed, 12), quint32(0x00000000)); // .0.0
        QCOMPARE(le32(fixed, 16), quint32(0x00010000)); // product version 1.0
        QCOMPARE(le32(fixed, 20), quint32(0x00000000)); // .0.0
        QCOMPARE(le32(fixed, 32), quint32(0x4));        // VOS__WINDOWS32
        QCOMPARE(le32(fixed, 36), quint32(0x1));        // VFT_APP
    }

    void stringValue_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("FileVersion") << "FileVersion"
                                     << "1.00";
        QTest::newRow("ProductVersion") << "ProductVersion"
                                        << "1.00";
        QTest::newRow("CompanyName") << "CompanyName"
                                     << "N/A";
        QTest::newRow("ProductName") << "ProductName"
                                     << "Rosequill";
        QTest::newRow("InternalName") << "InternalName"
                                      << "Rosequill";
        QTest::newRow("OriginalFilename") << "OriginalFilename"
                                          << "Rosequill.exe";
    }

    void stringValue()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const VersionNode *table = usEnglishUnicodeTable();
        QVERIFY2(table, "no StringFileInfo table 040904b0");
        const VersionNode *entry = table->child(key);
        QVERIFY2(entry, qPrintable(key));
        QCOMPARE(entry->text, value);
    }

    void noOtherStringKeys()
    {
        const VersionNode *table = usEnglishUnicodeTable();
        QVERIFY(table);
        QStringList keys;
        for (const VersionNode &entry : table->children)
            keys << entry.key;
        // Sorting makes the order in the resource irrelevant, so the expected list must be
        // alphabetical too. A missing, extra or repeated key fails the comparison.
        keys.sort();
        QCOMPARE(keys, QStringList({"CompanyName", "FileVersion", "InternalName",
                                    "OriginalFilename", "ProductName", "ProductVersion"}));
    }

    // The pair must agree with the name of the string table: in 040904b0, 0409 is the language and
    // 04b0 is hexadecimal for 1200, the UTF-16 code page.
    void translationIsUsEnglishUnicode()
    {
        const VersionNode *var = m_version->child(QStringLiteral("VarFileInfo"));
        QVERIFY(var);
        const VersionNode *translation = var->child(QStringLiteral("Translation"));
        QVERIFY(translation);
        QCOMPARE(translation->value.size(), 4);
        QCOMPARE(le16(translation->value, 0), quint16(0x0409));
        QCOMPARE(le16(translation->value, 2), quint16(1200));
    }

    // The icon group lists both heart images, and each image resource is the .ico's image
    // byte for byte.
    void iconHoldsBothHeartImages()
    {
        const QByteArray ico = readFile(QStringLiteral(ROSEQUILL_ICO_FILE));
        QVERIFY(ico.size() >= 6);
        QMap<int, QByteArray> icoImages; // by width
        for (int i = 0; i < le16(ico, 4); ++i) {
            // A 6-byte header comes before entries of 16 bytes, so the second starts at 22. Each
            // holds the width at 0, the image's size at 8 and its position in the file at 12.
            const int entry = 6 + 16 * i;
            icoImages.insert(quint8(ico[entry]),
                             ico.mid(le32(ico, entry + 12), le32(ico, entry + 8)));
        }
        QCOMPARE(icoImages.keys(), QList<int>({16, 32}));

        QMap<int, QByteArray> images; // by resource id
        std::optional<QByteArray> group;
        for (const Resource &resource : std::as_const(m_resources)) {
            if (resource.type.id == kRtIcon)
                images.insert(resource.name.id, resource.data);
            if (resource.type.id == kRtGroupIcon) {
                QVERIFY2(!group, "one application icon");
                group = resource.data;
            }
        }
        QVERIFY2(group, "no icon group");
        QCOMPARE(le16(*group, 2), quint16(1)); // icon, not cursor
        QCOMPARE(int(le16(*group, 4)), 2);
        QList<int> widths;
        for (int i = 0; i < 2; ++i) {
            // Entries here are 14 bytes, not 16: they end in a 2-byte resource id where the .ico
            // has a 4-byte file position. The second starts at 20.
            const int entry = 6 + 14 * i;
            const int width = quint8(group->at(entry));
            widths << width;
            QCOMPARE(quint8(group->at(entry + 2)), quint8(16)); // colours
            QCOMPARE(le16(*group, entry + 6), quint16(4));      // bits per pixel
            const int id = le16(*group, entry + 12);
            // Asked separately because value() gives an empty array for an unknown id, which would
            // look like a wrong image.
            QVERIFY2(images.contains(id), "icon image resource missing");
            QCOMPARE(images.value(id), icoImages.value(width));
        }
        std::sort(widths.begin(), widths.end());
        QCOMPARE(widths, QList<int>({16, 32}));
    }

private:
    // Null when either level is missing, so callers test the result before using it.
    const VersionNode *usEnglishUnicodeTable() const
    {
        const VersionNode *strings = m_version->child(QStringLiteral("StringFileInfo"));
        return strings ? strings->child(QStringLiteral("040904b0")) : nullptr;
    }

    QList<Resource> m_resources;
    // Empty until initTestCase finds a version entry.
    std::optional<VersionNode> m_version;
};

ROSEQUILL_TEST_GUILESS_MAIN(TestWinRes)
#include "tst_winres.moc"
