#include "PdfOutline.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <map>

namespace PdfOutline {

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

QPDFObjectHandle infoOf(QPDF& pdf) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    return info;
}

} // namespace

bool AddOutline(const QString& input, const QString& output, const std::vector<Entry>& entries,
                const QString& title, QString* error, int* pageCount, const QString& author) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf keeps the name it is given: it must live as long as pdf does.
        const QByteArray inputName = QFile::encodeName(input);
        pdf.processFile(inputName.constData());
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (pageCount)
            *pageCount = static_cast<int>(pages.size());

        QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        std::vector<QPDFObjectHandle> items;
        for (const Entry& e : entries) {
            if (e.page < 1 || e.page > static_cast<int>(pages.size())) {
                if (error)
                    *error = QStringLiteral("「%1」の頁 %2 は PDF (%3 頁) にありません")
                                 .arg(e.title)
                                 .arg(e.page)
                                 .arg(pages.size());
                return false;
            }
            QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(utf8(e.title)));
            item.replaceKey("/Parent", outlines);
            // The top of the page, at the zoom the reader has.
            item.replaceKey("/Dest", QPDFObjectHandle::newArray(
                                         {pages[static_cast<size_t>(e.page - 1)].getObjectHandle(),
                                          QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newNull(),
                                          QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull()}));
            items.push_back(item);
        }
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                items[i].replaceKey("/Prev", items[i - 1]);
            if (i + 1 < items.size())
                items[i].replaceKey("/Next", items[i + 1]);
        }
        if (!items.empty()) {
            outlines.replaceKey("/First", items.front());
            outlines.replaceKey("/Last", items.back());
            outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(items.size())));
        }
        QPDFObjectHandle root = pdf.getRoot();
        root.replaceKey("/Outlines", outlines);
        root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
        infoOf(pdf).replaceKey("/Title", QPDFObjectHandle::newUnicodeString(utf8(title)));
        if (!author.isEmpty())
            infoOf(pdf).replaceKey("/Author", QPDFObjectHandle::newUnicodeString(utf8(author)));

        const QByteArray outputName = QFile::encodeName(output); // kept by the writer until write()
        QPDFWriter writer(pdf, outputName.constData());
        writer.write();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

Contents Read(const QString& file, QString* error) {
    Contents contents;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        const QByteArray fileName = QFile::encodeName(file); // kept by qpdf
        pdf.processFile(fileName.constData());
        std::map<QPDFObjGen, int> pageNumber;
        int n = 0;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
            pageNumber[page.getObjectHandle().getObjGen()] = ++n;
        contents.pageCount = n;
        QPDFOutlineDocumentHelper outlines(pdf);
        for (QPDFOutlineObjectHelper& item : outlines.getTopLevelOutlines()) {
            QPDFObjectHandle page = item.getDestPage();
            const auto it = page.isNull() ? pageNumber.end() : pageNumber.find(page.getObjGen());
            contents.outline.push_back(
                {QString::fromStdString(item.getTitle()), it == pageNumber.end() ? 0 : it->second});
        }
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (info.isDictionary() && info.getKey("/Title").isString())
            contents.title = QString::fromStdString(info.getKey("/Title").getUTF8Value());
        if (info.isDictionary() && info.getKey("/Author").isString())
            contents.author = QString::fromStdString(info.getKey("/Author").getUTF8Value());
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return {};
    }
    return contents;
}

} // namespace PdfOutline
