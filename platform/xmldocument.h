#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// A small XML element tree that writes the exact bytes project files are known by: a UTF-8
// byte-order mark, the declaration line, one element per line indented by two blanks per
// level, CRLF line ends, attributes in the order they were first set (setting one again
// replaces its value in place), and only &, <, > and " escaped. Line breaks and tabs stay raw
// inside attribute values; readers must not normalise them (see XmlParseOptions).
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
    void SetAttribute(std::string_view name, const QString& value) { SetAttributeUtf8(name, value.toUtf8()); }
    void SetAttributeUtf8(std::string_view name, QByteArray value);
    // For attributes that are known not to be there yet (the usual case while building):
    // no search for an earlier one.
    void AppendAttribute(std::string_view name, const QString& value) { AppendAttributeUtf8(name, value.toUtf8()); }
    void AppendAttributeUtf8(std::string_view name, QByteArray value);
    // The value; empty when there is no attribute of that name.
    QString Attribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const;
    int AttributeCount() const { return static_cast<int>(FAttributes.size()); }
    const std::pair<QByteArray, QByteArray>& AttributeAt(int index) const
    {
        return FAttributes[static_cast<size_t>(index)];
    }

    void Write(QByteArray& out, int level) const;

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

// Appends value with &, <, > and " replaced by their entities.
void AppendXmlEscaped(QByteArray& out, const QByteArray& value);

// pugixml parse options that keep attribute values as written: entities decoded, but no
// line-end conversion and no whitespace normalisation (tabs and line breaks survive).
unsigned XmlParseOptions();
