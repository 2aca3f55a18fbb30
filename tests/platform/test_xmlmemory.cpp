// The parser's memory comes from large regions of our own: documents that outlive each other in
// any order, that fill more than one region, or whose text is too large for a region, keep
// their trees intact until they are freed.
#include <gtest/gtest.h>

#include <QByteArray>
#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "xmldocument.h"

namespace {

// A document of a few elements whose attribute of AChars characters tells which one it is.
QByteArray Document(int AIndex, int AChars)
{
    const QByteArray text(AChars, static_cast<char>('a' + AIndex % 26));
    return "<R><E I=\"" + QByteArray::number(AIndex) + "\" T=\"" + text + "\"/><E I=\"last\"/></R>";
}

std::unique_ptr<pugi::xml_document> Parse(const QByteArray& ABytes)
{
    auto doc = std::make_unique<pugi::xml_document>();
    // load_buffer copies the text into the parser's memory, so the text itself is one block.
    if (!doc->load_buffer(ABytes.constData(), static_cast<size_t>(ABytes.size()), XmlParseOptions(), pugi::encoding_utf8))
        return nullptr;
    return doc;
}

void ExpectIntact(const pugi::xml_document* ADoc, int AIndex, int AChars)
{
    ASSERT_NE(ADoc, nullptr);
    const pugi::xml_node first = ADoc->document_element().first_child();
    EXPECT_EQ(first.attribute("I").as_int(-1), AIndex);
    const QByteArray text(first.attribute("T").value());
    EXPECT_EQ(text.size(), AChars);
    EXPECT_EQ(text.count(static_cast<char>('a' + AIndex % 26)), AChars);
    EXPECT_STREQ(first.next_sibling().attribute("I").value(), "last");
}

}  // namespace

TEST(XmlMemory, DocumentsFreedInAnyOrderKeepTheirTrees)
{
    // 6 MB each: a dozen of them fill more than one 64 MB region.
    constexpr int Chars = 6 << 20;
    std::vector<std::unique_ptr<pugi::xml_document>> docs;
    for (int i = 0; i < 12; ++i)
        docs.push_back(Parse(Document(i, Chars)));
    for (int i = 0; i < 12; ++i)
        ExpectIntact(docs[static_cast<size_t>(i)].get(), i, Chars);

    // Every other one freed, then new ones made in the room the others left.
    for (size_t i = 0; i < docs.size(); i += 2)
        docs[i].reset();
    for (size_t i = 0; i < docs.size(); i += 2)
        docs[i] = Parse(Document(static_cast<int>(i) + 100, 1000));
    for (int i = 0; i < 12; ++i)
        if (i % 2 == 0)
            ExpectIntact(docs[static_cast<size_t>(i)].get(), i + 100, 1000);
        else
            ExpectIntact(docs[static_cast<size_t>(i)].get(), i, Chars);

    // A text larger than a region's blocks goes to the system's allocator, beside the others.
    auto large = Parse(Document(7, 20 << 20));
    ExpectIntact(large.get(), 7, 20 << 20);
    docs.clear();
    ExpectIntact(large.get(), 7, 20 << 20);
    large.reset();

    // And parsing goes on after everything was given back.
    ExpectIntact(Parse(Document(3, 10)).get(), 3, 10);
}
