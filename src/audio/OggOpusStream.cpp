/*
 * Builds an Ogg file in memory from finished Opus packets. assembleOggOpusStream puts the head and
 * the tags on a page each, then groups the audio packets into pages, and PageWriter appends each
 * page with its lacing table, running number and checksum. Packets are not split across pages, so
 * the page limits are checked before a packet is added.
 */
#include "audio/OggOpusStream.h"

#include "model/Wav.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace tavelin {
namespace {

constexpr quint32 inputSampleRate = wavSampleRate;
constexpr qint64 granulesPerPacket = 960;
constexpr quint32 serialNumber = 0x3A6C1F27;
constexpr std::size_t mostPacketsPerPage = 50;
constexpr qsizetype mostLacingValuesPerPage = 255;
constexpr qsizetype fullSegment = 255;

enum class PageType : quint8 { middle = 0x00, first = 0x02, last = 0x04 };

// The table for a CRC that takes the highest bit first. Entry 1 starts as 0x01000000, reaches the
// top bit after seven rounds, and the eighth leaves the polynomial itself, 0x04C11DB7.
constexpr auto oggCRCTable = [] {
    constexpr quint32 polynomial = 0x04C11DB7;
    std::array<quint32, 256> table{};
    for (quint32 index = 0; index < table.size(); ++index) {
        quint32 entry = index << 24;
        for (int round = 0; round < 8; ++round)
            entry = (entry << 1) ^ ((entry >> 31) != 0 ? polynomial : 0);
        table[index] = entry;
    }
    return table;
}();

// Starts from 0 and inverts nothing, unlike the CRC-32 of zlib, which therefore cannot stand in
// for it. The cast keeps a byte above 0x7F from becoming a negative index where char is signed.
quint32 oggCRC32(QByteArrayView bytes)
{
    quint32 crc = 0;
    for (const char byte : bytes)
        crc = oggCRCTable[static_cast<quint8>(byte) ^ (crc >> 24)] ^ (crc << 8);
    return crc;
}

template <std::integral T>
QByteArray littleEndian(T number)
{
    QByteArray bytes(sizeof number, Qt::Uninitialized);
    qToLittleEndian(number, bytes.data());
    return bytes;
}

QByteArray opusHeadPacket(qint64 preSkip)
{
    constexpr quint8 version = 1;
    constexpr quint8 channels = 1;
    constexpr qint16 outputGain = 0;
    constexpr quint8 channelMappingFamily = 0;
    const auto writtenPreSkip = static_cast<quint16>(std::clamp<qint64>(preSkip, 0, 0xFFFF));
    return "OpusHead" + littleEndian(version) + littleEndian(channels) + littleEndian(writtenPreSkip)
        + littleEndian(inputSampleRate) + littleEndian(outputGain) + littleEndian(channelMappingFamily);
}

QByteArray opusTagsPacket()
{
    const QByteArray vendor = "Tavelin";
    constexpr quint32 commentCount = 0;
    return "OpusTags" + littleEndian(static_cast<quint32>(vendor.size())) + vendor + littleEndian(commentCount);
}

/// A value below 255 ends a packet, so a length that is a multiple of 255 ends with a 0.
QByteArray lacing(const QByteArray& packet)
{
    // 600 bytes give 255, 255, 90; 510 bytes give 255, 255, 0.
    return QByteArray(packet.size() / fullSegment, '\xFF') + static_cast<char>(packet.size() % fullSegment);
}

struct PageWriter {
    QByteArray file;
    quint32 sequenceNumber = 0;

    void writeOggPage(std::span<const QByteArray> packets, PageType type, qint64 granule)
    {
        constexpr quint8 version = 0;
        constexpr quint32 checksumPlaceholder = 0;
        constexpr qsizetype checksumOffset = 22;

        QByteArray segmentTable;
        for (const QByteArray& packet : packets)
            segmentTable += lacing(packet);

        QByteArray page = "OggS" + littleEndian(version) + littleEndian(std::to_underlying(type))
            + littleEndian(granule) + littleEndian(serialNumber) + littleEndian(sequenceNumber++)
            + littleEndian(checksumPlaceholder) + static_cast<char>(segmentTable.size()) + segmentTable;
        for (const QByteArray& packet : packets)
            page += packet;
        // The checksum covers the whole page with its own field still zero, so it is written last.
        qToLittleEndian(oggCRC32(page), page.data() + checksumOffset);
        file += page;
    }
};

} // namespace

QByteArray assembleOggOpusStream(std::span<const QByteArray> packets, qint64 preSkip, qint64 sampleCount)
{
    PageWriter writer;
    writer.writeOggPage(std::array{opusHeadPacket(preSkip)}, PageType::first, 0);
    writer.writeOggPage(std::array{opusTagsPacket()}, PageType::middle, 0);

    // Lies short of the packets' end when the last one is padded: 1,000 samples with a pre-skip of
    // 312 give 3,312, while four packets hold 3,840, so a decoder drops the final 528.
    const qint64 finalGranule = preSkip + granulesPerSample * sampleCount;
    std::size_t pageStart = 0;
    qsizetype lacingValues = 0;
    for (std::size_t index = 0; index < packets.size(); ++index) {
        const qsizetype needed = packets[index].size() / fullSegment + 1;
        // Packets of 1,500 bytes need 6 lacing values each, so a page of them closes after 42 (252
        // values), before the limit of 50 is reached.
        if (index - pageStart == mostPacketsPerPage || lacingValues + needed > mostLacingValuesPerPage) {
            // The packets hold the pre-skip already. Counted again, it would make a decoder cut as much off the end.
            const qint64 granule = std::min(finalGranule, granulesPerPacket * static_cast<qint64>(index));
            writer.writeOggPage(packets.subspan(pageStart, index - pageStart), PageType::middle, granule);
            pageStart = index;
            lacingValues = 0;
        }
        lacingValues += needed;
    }
    // A page is closed in the loop only when another packet is waiting, so at least one is left
    // for the last page.
    writer.writeOggPage(packets.subspan(pageStart), PageType::last, finalGranule);
    return std::move(writer.file);
}

} // namespace tavelin
