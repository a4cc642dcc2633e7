/*
 * Gives a finished PDF a flat list of bookmarks, each opening the top of one page, sets its
 * document title and optionally its author, and reads such outlines back. AppendOutline first
 * tries outlineUpdate, which parses the file with qpdf only to check its form and collect object
 * numbers. It then builds an incremental update as text: new outline objects, new copies of the
 * catalog and information dictionary under their old numbers, a cross-reference section and a
 * trailer chained to the previous one. When the form does not fit, AddOutline rebuilds the
 * document with qpdf objects into a sibling file that then replaces the original.
 */
#include "PdfOutline.h"

#include "PageStyle.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <set>

namespace PdfOutline {

namespace {

// An outline entry's title is cleaned as the document's title is: a name from
// the books with a control character in it shows as a space in the reader.
std::string utf8(const QString& text) {
    return text.toStdString();
}

// Returns the trailer's information dictionary. When there is none, it creates an empty indirect
// one and links it in, so a second call finds the one the first call made.
QPDFObjectHandle infoOf(QPDF& pdf) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    return info;
}

// An entry opens a page the document does not have (the reason is given).
struct PageMissing {};

// The reason both writers report for an entry whose page lies outside 1 to pages.
QString pageOutOfRange(const Entry& e, size_t pages) {
    return QStringLiteral("「%1」の頁 %2 は PDF (%3 頁) にありません").arg(e.title).arg(e.page).arg(pages);
}

// Where the last cross-reference section of a PDF starts, as its trailer's
// startxref says; none when the file does not end so.
std::optional<qint64> lastXrefOffset(QFile& file) {
    const qint64 size = file.size();
    // Only the last 1024 bytes are searched, or the whole file when it is shorter, since startxref
    // sits just before the closing %%EOF.
    if (!file.seek(std::max<qint64>(0, size - 1024)))
        return std::nullopt;
    const QByteArray tail = file.readAll();
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    // Skips the 9 letters of "startxref" and takes the first line after them: a tail ending
    // "startxref\n48213\n%%EOF\n" gives 48213. An offset of 0, or one at or past the end of the
    // file, is refused.
    const qint64 offset = tail.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    if (!ok || offset <= 0 || offset >= size)
        return std::nullopt;
    return offset;
}

// A dictionary written out again without the given keys, with `more` after them.
std::string dictionaryWithout(QPDFObjectHandle dictionary, const std::set<std::string>& dropped,
                              const std::string& more) {
    std::string out = "<<";
    // Each kept key is written with its value's unparsed form, so nested objects and references
    // survive. A non-dictionary yields only `more`, which is how a missing information dictionary
    // becomes a new one.
    if (dictionary.isDictionary())
        for (const std::string& key : dictionary.getKeys())
            if (!dropped.count(key))
                out += " " + key + " " + dictionary.getKey(key).unparse();
    return out + more + " >>";
}

std::string reference(int object, int generation = 0) {
    return std::to_string(object) + " " + std::to_string(generation) + " R";
}

// The update that gives a PDF its outline, or nothing when its form is not the
// one this writes for: a plain cross-reference table and one flat page tree
// (as Qt writes them). *pages receives the page count.
std::optional<std::string> outlineUpdate(const QString& file, const std::vector<Entry>& entries,
                                         const QString& title, const QString& author, int* pages,
                                         QString* error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(in.errorString().toStdString());
    const std::optional<qint64> previous = lastXrefOffset(in);
    // Only a classic table that starts with the keyword "xref" at that offset is accepted. A file
    // whose last section is anything else falls back to the full rewrite.
    if (!previous || !in.seek(*previous) || in.read(4) != "xref")
        return std::nullopt;
    const qint64 end = in.size();
    // Read from the file mapped into memory: qpdf reading the file itself
    // asks the system for every line of a cross-reference table of thousands of pages.
    const uchar* bytes = in.map(0, end);
    if (!bytes)
        return std::nullopt;

    // pdf is declared after in, so it is destroyed first and never reads the mapping after the
    // file closes and unmaps it.
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    const QByteArray name = QFile::encodeName(file); // kept by qpdf
    pdf.processMemoryFile(name.constData(), reinterpret_cast<const char*>(bytes), static_cast<size_t>(end));
    if (pdf.isEncrypted())
        return std::nullopt;
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle root = trailer.getKey("/Root");
    if (!root.isIndirect() || !root.isDictionary())
        return std::nullopt;
    QPDFObjectHandle tree = root.getKey("/Pages");
    QPDFObjectHandle kids = tree.getKey("/Kids");
    if (!kids.isArray())
        return std::nullopt;
    std::vector<QPDFObjectHandle> pageList = kids.getArrayAsVector();
    // Every kid must itself be a page, and /Count must equal the number of kids, so entry page n
    // is simply kid n-1. Nested page trees are refused rather than walked.
    for (QPDFObjectHandle& page : pageList)
        if (!page.isIndirect() || !page.isDictionary() || !page.getKey("/Type").isNameAndEquals("/Page"))
            return std::nullopt;
    if (!tree.getKey("/Count").isInteger() ||
        tree.getKey("/Count").getIntValue() != static_cast<long long>(pageList.size()))
        return std::nullopt;
    *pages = static_cast<int>(pageList.size());
    // An entry off the document is thrown rather than returned as nullopt. AppendOutline then
    // stops with the reason instead of retrying with the full rewrite, whose same check would fail
    // the same way.
    for (const Entry& e : entries)
        if (e.page < 1 || e.page > static_cast<int>(pageList.size())) {
            if (error)
                *error = pageOutOfRange(e, pageList.size());
            throw PageMissing{};
        }
    QPDFObjectHandle size = trailer.getKey("/Size");
    if (!size.isInteger())
        return std::nullopt;

    // New objects after the last; the catalog and the information dictionary
    // keep their numbers and take the outline, the title and the author.
    int next = static_cast<int>(size.getIntValue());
    // With /Size 120 and three entries, the outline root is 120 and the items are 121 to 123. A
    // missing information dictionary becomes 124, so next ends at 125, the new /Size. Root and an
    // indirect info keep their numbers, and their definitions in this update supersede the earlier
    // ones.
    const int outlines = next++;
    const int firstItem = next;
    next += static_cast<int>(entries.size());
    QPDFObjectHandle info = trailer.getKey("/Info");
    const bool infoKept = info.isIndirect() && info.isDictionary();
    const QPDFObjGen infoAt = infoKept ? info.getObjGen() : QPDFObjGen(next++, 0);
    const QPDFObjGen rootAt = root.getObjGen();

    std::string update = "\n";
    std::map<QPDFObjGen, qint64> offsets;
    auto object = [&](QPDFObjGen at, const std::string& body) {
        // Offsets are counted from the old end of file because the update is appended there. The
        // leading newline keeps the first object off the old %%EOF line.
        offsets[at] = end + static_cast<qint64>(update.size());
        update +=
            std::to_string(at.getObj()) + " " + std::to_string(at.getGen()) + " obj\n" + body + "\nendobj\n";
    };
    std::string outlineDict = "<< /Type /Outlines";
    if (!entries.empty())
        outlineDict += " /First " + reference(firstItem) + " /Last " +
                       reference(firstItem + static_cast<int>(entries.size()) - 1) + " /Count " +
                       std::to_string(entries.size());
    object(QPDFObjGen(outlines, 0), outlineDict + " >>");
    for (size_t i = 0; i < entries.size(); ++i) {
        const int at = firstItem + static_cast<int>(i);
        const QPDFObjGen page = pageList[static_cast<size_t>(entries[i].page - 1)].getObjGen();
        std::string item =
            "<< /Title " +
            QPDFObjectHandle::newUnicodeString(utf8(PageStyle::Cleaned(entries[i].title))).unparse() +
            " /Parent " + reference(outlines);
        if (i > 0)
            item += " /Prev " + reference(at - 1);
        if (i + 1 < entries.size())
            item += " /Next " + reference(at + 1);
        // The top of the page, at the zoom the reader has.
        item += " /Dest [" + reference(page.getObj(), page.getGen()) + " /XYZ null null null] >>";
        object(QPDFObjGen(at, 0), item);
    }
    // Any old /Outlines and /PageMode are dropped, so the catalog copy has each key once, pointing
    // at the new outline.
    object(rootAt, dictionaryWithout(root, {"/Outlines", "/PageMode"},
                                     " /Outlines " + reference(outlines) + " /PageMode /UseOutlines"));
    std::string infoMore = " /Title " + QPDFObjectHandle::newUnicodeString(utf8(title)).unparse();
    std::set<std::string> infoDropped{"/Title"};
    if (!author.isEmpty()) {
        infoMore += " /Author " + QPDFObjectHandle::newUnicodeString(utf8(author)).unparse();
        infoDropped.insert("/Author");
    }
    object(infoAt, dictionaryWithout(info, infoDropped, infoMore));

    // The cross-reference section of the update: one subsection per run of numbers.
    const qint64 xref = end + static_cast<qint64>(update.size());
    update += "xref\n";
    // The map is sorted by object number, and consecutive numbers share a subsection. Root 1, info
    // 5 and new objects 120 to 123 give the subsections "1 1", "5 1" and "120 4".
    for (auto it = offsets.begin(); it != offsets.end();) {
        auto last = it;
        int count = 1;
        while (std::next(last) != offsets.end() &&
               std::next(last)->first.getObj() == last->first.getObj() + 1) {
            ++last;
            ++count;
        }
        update += std::to_string(it->first.getObj()) + " " + std::to_string(count) + "\n";
        for (int k = 0; k < count; ++k, ++it) {
            char line[32];
            // Each entry is exactly 20 bytes: a ten-digit offset, a five-digit generation, "n",
            // and a two-character end of line, as a cross-reference table requires.
            std::snprintf(line, sizeof line, "%010lld %05d n \n", static_cast<long long>(it->second),
                          it->first.getGen());
            update += line;
        }
    }
    // /Prev chains this section to the file's earlier one, so readers still find every old object.
    // /ID is carried over unchanged.
    update += "trailer\n<< /Size " + std::to_string(next) + " /Root " +
              reference(rootAt.getObj(), rootAt.getGen()) + " /Info " +
              reference(infoAt.getObj(), infoAt.getGen()) + " /Prev " + std::to_string(*previous);
    if (trailer.hasKey("/ID"))
        update += " /ID " + trailer.getKey("/ID").unparse();
    update += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return update;
}

} // namespace

bool AppendOutline(const QString& file, const std::vector<Entry>& entries, const QString& title,
                   QString* error, int* pageCount, const QString& author) {
    std::optional<std::string> update;
    int pages = 0;
    try {
        update = outlineUpdate(file, entries, title, author, &pages, error);
    } catch (const PageMissing&) {
        return false;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    if (!update) {
        // Another form of PDF: written again whole beside it, then in its place.
        const QString rewritten = file + QStringLiteral(".outline");
        // A nullopt update means only that the file's form is not handled, not that something
        // failed. The rewrite goes to file + ".outline", and AddOutline fills in the page count.
        if (!AddOutline(file, rewritten, entries, title, error, pageCount, author)) {
            QFile::remove(rewritten);
            return false;
        }
        // QFile::rename does not overwrite an existing file, so the original is removed first. If
        // either step fails, the ".outline" file is deleted.
        if (!QFile::remove(file) || !QFile::rename(rewritten, file)) {
            if (error)
                *error = QStringLiteral("「%1」を置き換えられません").arg(file);
            QFile::remove(rewritten);
            return false;
        }
        return true;
    }
    QFile out(file);
    // Append mode leaves the original bytes untouched, since the update only adds to the end.
    // Errors are checked on write, on flush and again after close.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append) ||
        out.write(update->data(), static_cast<qint64>(update->size())) !=
            static_cast<qint64>(update->size()) ||
        !out.flush()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    out.close();
    if (out.error() != QFileDevice::NoError) {
        if (error)
            *error = out.errorString();
        return false;
    }
    // The page count is only reported after the append has succeeded.
    if (pageCount)
        *pageCount = pages;
    return true;
}

bool AddOutline(const QString& input, const QString& output, const std::vector<Entry>& entries,
                const QString& title, QString* error, int* pageCount, const QString& author) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf keeps the name it is given: it must live as long as pdf does.
        const QByteArray inputName = QFile::encodeName(input);
        pdf.processFile(inputName.constData());
        // getAllPages gives the pages in document order, so entry page n maps to pages[n-1]
        // whatever shape the page tree has.
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (pageCount)
            *pageCount = static_cast<int>(pages.size());

        QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        std::vector<QPDFObjectHandle> items;
        for (const Entry& e : entries) {
            // The first entry off the document returns before anything is written, so output is
            // never created for it.
            if (e.page < 1 || e.page > static_cast<int>(pages.size())) {
                if (error)
                    *error = pageOutOfRange(e, pages.size());
                return false;
            }
            QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(utf8(PageStyle::Cleaned(e.title))));
            item.replaceKey("/Parent", outlines);
            // The top of the page, at the zoom the reader has.
            item.replaceKey("/Dest", QPDFObjectHandle::newArray(
                                         {pages[static_cast<size_t>(e.page - 1)].getObjectHandle(),
                                          QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newNull(),
                                          QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull()}));
            items.push_back(item);
        }
        // Items are linked only after all of them exist, since each /Next needs the following
        // item's object.
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                items[i].replaceKey("/Prev", items[i - 1]);
            if (i + 1 < items.size())
                items[i].replaceKey("/Next", items[i + 1]);
        }
        // An empty entry list still installs an empty /Outlines dictionary and the /UseOutlines
        // page mode.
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
        // Pages are keyed by object and generation number, so a bookmark's destination object can
        // be turned back into its position counted from 1.
        std::map<QPDFObjGen, int> pageNumber;
        int n = 0;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
            pageNumber[page.getObjectHandle().getObjGen()] = ++n;
        contents.pageCount = n;
        QPDFOutlineDocumentHelper outlines(pdf);
        // Only top-level outline items are read; their children are not visited.
        for (QPDFOutlineObjectHelper& item : outlines.getTopLevelOutlines()) {
            QPDFObjectHandle page = item.getDestPage();
            // A destination that names no page, or names an object that is not among the pages, is
            // reported as page 0.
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
        // Any qpdf failure returns an empty Contents, with page count 0 and the message in error.
        return {};
    }
    return contents;
}

} // namespace PdfOutline
