#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "storabletext.h"

// A small XML element tree that writes the exact bytes project files are known by: a UTF-8
// byte-order mark, the declaration line, one element per line indented by two blanks per
// level, CRLF line ends, attributes in the order they were first set (setting one again
// replaces its value in place), and only &, <, > and " escaped, and line feeds, carriage
// returns and tabs as character references (&#10; &#13; &#9;), so that a reader that
// normalises attribute values reads them as written; a character no XML document can hold is
// written as U+FFFD (see storabletext.h). Raw line breaks and tabs that older files hold are
// read as they stand (see XmlParseOptions).
// Names and values are kept as UTF-8.
class TXmlNode {
public:
    explicit TXmlNode(QByteArray name) : FName(std::move(name)) {}
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    const QByteArray& Name() const { return FName; }

    TXmlNode* AddChild(QByteArray name);
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    TXmlNode* Child(int index) const { return FChildren[static_cast<size_t>(index)].get(); }

    // Appends the attribute, or replaces the value of the one of that name in its place.
    void SetAttribute(std::string_view name, const QString& value)
    {
        SetAttributeUtf8(name, StorableText(value).toUtf8());
    }
    void SetAttributeUtf8(std::string_view name, QByteArray value);
    // For attributes that are known not to be there yet (the usual case while building):
    // no search for an earlier one.
    void AppendAttribute(std::string_view name, const QString& value)
    {
        AppendAttributeUtf8(name, StorableText(value).toUtf8());
    }
    void AppendAttributeUtf8(std::string_view name, QByteArray value);
    // The value; empty when there is no attribute of that name.
    QString Attribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    int AttributeCount() const { return static_cast<int>(FAttributes.size()); }
    const std::pair<QByteArray, QByteArray>& AttributeAt(int index) const
    {
        return FAttributes[static_cast<size_t>(index)];
    }

    void Write(class TXmlWriter& out) const;

private:
    QByteArray FName;
    std::vector<std::pair<QByteArray, QByteArray>> FAttributes;
    std::vector<std::unique_ptr<TXmlNode>> FChildren;
};

class TXmlDocument {
public:
    TXmlDocument() = default;

    void Clear() { FRoot.reset(); }
    // Replaces any root there was.
    TXmlNode* SetRoot(QByteArray name);
    TXmlNode* Root() const { return FRoot.get(); }

    // BOM, `<?xml version="1.0" encoding="utf-8"?>`, then the tree.
    QByteArray SaveToBytes() const;

private:
    std::unique_ptr<TXmlNode> FRoot;
};

// Writes the same bytes as TXmlDocument straight into one buffer, element by element, for
// documents too large to build as a tree first. All attributes of an element come before its
// first child element. Element names must stay alive until their element is closed.
class TXmlWriter {
public:
    // Starts with the BOM and the declaration, in the room of the given buffer (its bytes are
    // dropped, its allocation kept).
    explicit TXmlWriter(QByteArray ABuffer = {});

    void Open(std::string_view name);
    void Close();
    void Attribute(std::string_view name, std::string_view utf8);
    void Attribute(std::string_view name, QStringView text);
    // A value known to hold no character that needs an entity (numbers, identifiers).
    void PlainAttribute(std::string_view name, std::string_view value);
    // A ready element with its subtree, at the current depth.
    void Node(const TXmlNode& node);

    // Closes what is still open and hands over the bytes.
    QByteArray Take();

private:
    void StartChild();
    void Indent() { FOut.append(static_cast<qsizetype>(FOpen.size() * 2), ' '); }
    // Room for n more bytes, the buffer doubling when it grows: appending alone may copy
    // the whole buffer far more often.
    void Room(size_t n)
    {
        if (static_cast<size_t>(FOut.capacity() - FOut.size()) < n)
            FOut.reserve(std::max(FOut.capacity() * 2, FOut.size() + static_cast<qsizetype>(n) + 4096));
    }

    QByteArray FOut;
    std::vector<std::string_view> FOpen;
    bool FInStartTag = false;
};

// Appends value with &, <, > and " replaced by their entities, line feeds, carriage returns
// and tabs by character references.
void AppendXmlEscaped(QByteArray& out, std::string_view value);
inline void AppendXmlEscaped(QByteArray& out, const QByteArray& value)
{
    AppendXmlEscaped(out, std::string_view(value.constData(), static_cast<size_t>(value.size())));
}
// The same for a UTF-16 text, encoded as UTF-8.
void AppendXmlEscaped(QByteArray& out, QStringView value);

// pugixml parse options that keep attribute values as written: entities decoded, but no
// line-end conversion and no whitespace normalisation (tabs and line breaks survive).
unsigned XmlParseOptions();
