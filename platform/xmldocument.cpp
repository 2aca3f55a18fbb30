#include "xmldocument.h"

#include "heappages.h"
#include "storabletext.h"

#include <pugixml.hpp>

#include <sys/mman.h>

#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>

namespace {

// pugixml's memory. A parsed project of tens of megabytes is a tree of a hundred megabytes and
// more in pages of 32 KB; taken from the heap, every 4 KB of it costs a page fault when first
// written, which made the first open of a process half as slow again as the next one. The
// pages come instead from regions of 64 MB asked for in huge pages (one fault per 2 MB) past
// their first 2 MB, so that the small documents of settings files stay in ordinary pages. A
// region goes back to the system when the last page in it is freed.
namespace xmlmemory {

struct TRegion {
    size_t Used;
    size_t Live;
};

constexpr size_t RegionSize = size_t(64) << 20;
constexpr size_t HugePage = size_t(2) << 20;
// Before every block: its region, or null for a block of malloc. 16 bytes keep the blocks
// aligned as malloc's are.
constexpr size_t HeaderSize = 16;
constexpr size_t RegionHeaderSize = 64;
static_assert(sizeof(TRegion) <= RegionHeaderSize);
// Larger blocks (a single text of many megabytes) go to malloc, which maps them on their own.
constexpr size_t MaxRegionBlock = RegionSize / 8;

std::mutex gMutex;
TRegion* gCurrent = nullptr;

TRegion* NewRegion()
{
    void* memory = mmap(nullptr, RegionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    // The first 2 MB hold the region's header and stay in small pages.
    AdviseHugePages(static_cast<char*>(memory) + HugePage, RegionSize - HugePage);
    return new (memory) TRegion{RegionHeaderSize, 0};
}

void* Allocate(size_t ASize)
{
    const size_t size = (ASize + HeaderSize + 15) & ~size_t(15);
    if (size >= ASize && size <= MaxRegionBlock) {
        std::lock_guard<std::mutex> lock(gMutex);
        // A full region is left to be freed with its last block.
        if (gCurrent && gCurrent->Used + size > RegionSize)
            gCurrent = nullptr;
        if (!gCurrent)
            gCurrent = NewRegion();
        if (gCurrent) {
            char* block = reinterpret_cast<char*>(gCurrent) + gCurrent->Used;
            gCurrent->Used += size;
            ++gCurrent->Live;
            *reinterpret_cast<TRegion**>(block) = gCurrent;
            return block + HeaderSize;
        }
    }
    if (ASize > std::numeric_limits<size_t>::max() - HeaderSize)
        return nullptr;
    char* block = static_cast<char*>(std::malloc(ASize + HeaderSize));
    if (!block)
        return nullptr;
    *reinterpret_cast<TRegion**>(block) = nullptr;
    return block + HeaderSize;
}

void Deallocate(void* APointer)
{
    if (!APointer)
        return;
    char* block = static_cast<char*>(APointer) - HeaderSize;
    TRegion* region = *reinterpret_cast<TRegion**>(block);
    if (!region) {
        std::free(block);
        return;
    }
    std::lock_guard<std::mutex> lock(gMutex);
    if (--region->Live == 0) {
        if (region == gCurrent)
            gCurrent = nullptr;
        munmap(region, RegionSize);
    }
}

// Before main, so that no document is made with other functions than it is freed with.
const bool gInstalled = [] {
    pugi::set_memory_management_functions(Allocate, Deallocate);
    return true;
}();

}  // namespace xmlmemory

}  // namespace

TXmlNode* TXmlNode::AddChild(QByteArray name)
{
    FChildren.push_back(std::make_unique<TXmlNode>(std::move(name)));
    return FChildren.back().get();
}

void TXmlNode::SetAttributeUtf8(std::string_view name, QByteArray value)
{
    for (auto& [n, v] : FAttributes)
        if (std::string_view(n.constData(), static_cast<size_t>(n.size())) == name) {
            v = std::move(value);
            return;
        }
    AppendAttributeUtf8(name, std::move(value));
}

void TXmlNode::AppendAttributeUtf8(std::string_view name, QByteArray value)
{
    FAttributes.emplace_back(QByteArray(name.data(), static_cast<qsizetype>(name.size())), std::move(value));
}

QString TXmlNode::Attribute(std::string_view name) const
{
    for (const auto& [n, v] : FAttributes)
        if (std::string_view(n.constData(), static_cast<size_t>(n.size())) == name)
            return QString::fromUtf8(v);
    return QString();
}

bool TXmlNode::HasAttribute(std::string_view name) const
{
    for (const auto& attribute : FAttributes)
        if (std::string_view(attribute.first.constData(), static_cast<size_t>(attribute.first.size())) == name)
            return true;
    return false;
}

namespace {

const char* EntityOf(char16_t c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    // A reader normalises raw line breaks and tabs in an attribute into blanks.
    case '\n': return "&#10;";
    case '\r': return "&#13;";
    case '\t': return "&#9;";
    default: return nullptr;
    }
}

}  // namespace

void AppendXmlEscaped(QByteArray& out, std::string_view value)
{
    // The last guard: no character goes out that the reader cannot read back.
    if (!IsStorableUtf8(value)) {
        const QByteArray storable = StorableUtf8(value);
        AppendXmlEscaped(out, std::string_view(storable.constData(), static_cast<size_t>(storable.size())));
        return;
    }
    const char* p = value.data();
    const char* end = p + value.size();
    const char* run = p;
    for (; p != end; ++p) {
        const char* entity = EntityOf(static_cast<unsigned char>(*p));
        if (!entity)
            continue;
        out.append(run, p - run);
        out.append(entity);
        run = p + 1;
    }
    out.append(run, end - run);
}

void AppendXmlEscaped(QByteArray& out, QStringView value)
{
    // Texts are nearly always ASCII: those are copied byte by byte; any other goes through
    // the one UTF-8 encoder, after what cannot be stored has become U+FFFD.
    const qsizetype start = out.size();
    for (const QChar ch : value) {
        const char16_t c = ch.unicode();
        if (c >= 0x80 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            out.truncate(start);
            AppendXmlEscaped(out, IsStorableText(value) ? value.toUtf8() : StorableText(value.toString()).toUtf8());
            return;
        }
        if (const char* entity = EntityOf(c))
            out.append(entity);
        else
            out.append(static_cast<char>(c));
    }
}

TXmlWriter::TXmlWriter(QByteArray ABuffer) : FOut(std::move(ABuffer))
{
    FOut.resize(0);
    FOut.append("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
}

void TXmlWriter::StartChild()
{
    if (FInStartTag) {
        FOut.append(">\r\n", 3);
        FInStartTag = false;
    }
}

void TXmlWriter::Open(std::string_view name)
{
    Room(name.size() + FOpen.size() * 2 + 8);
    StartChild();
    Indent();
    FOut.append('<');
    FOut.append(name.data(), static_cast<qsizetype>(name.size()));
    FOpen.push_back(name);
    FInStartTag = true;
}

void TXmlWriter::Close()
{
    const std::string_view name = FOpen.back();
    Room(name.size() + FOpen.size() * 2 + 8);
    FOpen.pop_back();
    if (FInStartTag) {
        FOut.append("/>\r\n", 4);
        FInStartTag = false;
        return;
    }
    Indent();
    FOut.append("</", 2);
    FOut.append(name.data(), static_cast<qsizetype>(name.size()));
    FOut.append(">\r\n", 3);
}

void TXmlWriter::PlainAttribute(std::string_view name, std::string_view value)
{
    Room(name.size() + value.size() + 4);
    FOut.append(' ');
    FOut.append(name.data(), static_cast<qsizetype>(name.size()));
    FOut.append("=\"", 2);
    FOut.append(value.data(), static_cast<qsizetype>(value.size()));
    FOut.append('"');
}

void TXmlWriter::Attribute(std::string_view name, std::string_view utf8)
{
    Room(name.size() + utf8.size() * 6 + 4);
    FOut.append(' ');
    FOut.append(name.data(), static_cast<qsizetype>(name.size()));
    FOut.append("=\"", 2);
    AppendXmlEscaped(FOut, utf8);
    FOut.append('"');
}

void TXmlWriter::Attribute(std::string_view name, QStringView text)
{
    Room(name.size() + static_cast<size_t>(text.size()) * 6 + 4);
    FOut.append(' ');
    FOut.append(name.data(), static_cast<qsizetype>(name.size()));
    FOut.append("=\"", 2);
    AppendXmlEscaped(FOut, text);
    FOut.append('"');
}

void TXmlWriter::Node(const TXmlNode& node)
{
    node.Write(*this);
}

QByteArray TXmlWriter::Take()
{
    while (!FOpen.empty())
        Close();
    return std::move(FOut);
}

void TXmlNode::Write(TXmlWriter& out) const
{
    out.Open(std::string_view(FName.constData(), static_cast<size_t>(FName.size())));
    for (const auto& [name, value] : FAttributes)
        out.Attribute(std::string_view(name.constData(), static_cast<size_t>(name.size())),
                      std::string_view(value.constData(), static_cast<size_t>(value.size())));
    for (const auto& child : FChildren)
        child->Write(out);
    out.Close();
}

TXmlNode* TXmlDocument::SetRoot(QByteArray name)
{
    FRoot = std::make_unique<TXmlNode>(std::move(name));
    return FRoot.get();
}

QByteArray TXmlDocument::SaveToBytes() const
{
    TXmlWriter out;
    if (FRoot)
        FRoot->Write(out);
    return out.Take();
}

unsigned XmlParseOptions()
{
    return pugi::parse_escapes;
}
