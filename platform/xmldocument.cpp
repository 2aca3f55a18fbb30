#include "xmldocument.h"

#include <pugixml.hpp>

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

void AppendXmlEscaped(QByteArray& out, const QByteArray& value)
{
    const char* p = value.constData();
    const char* end = p + value.size();
    const char* run = p;
    for (; p != end; ++p) {
        const char* entity = nullptr;
        switch (*p) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        default: continue;
        }
        out.append(run, p - run);
        out.append(entity);
        run = p + 1;
    }
    out.append(run, end - run);
}

void TXmlNode::Write(QByteArray& out, int level) const
{
    out.append(level * 2, ' ');
    out.append('<');
    out.append(FName);
    for (const auto& [name, value] : FAttributes) {
        out.append(' ');
        out.append(name);
        out.append("=\"");
        AppendXmlEscaped(out, value);
        out.append('"');
    }
    if (FChildren.empty()) {
        out.append("/>\r\n");
        return;
    }
    out.append(">\r\n");
    for (const auto& child : FChildren)
        child->Write(out, level + 1);
    out.append(level * 2, ' ');
    out.append("</");
    out.append(FName);
    out.append(">\r\n");
}

TXmlNode* TXmlDocument::SetRoot(QByteArray name)
{
    FRoot = std::make_unique<TXmlNode>(std::move(name));
    return FRoot.get();
}

QByteArray TXmlDocument::SaveToBytes() const
{
    QByteArray out;
    out.append("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
    if (FRoot)
        FRoot->Write(out, 0);
    return out;
}

unsigned XmlParseOptions()
{
    return pugi::parse_escapes;
}
