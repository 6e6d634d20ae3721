// Throughput of pulling the anchors (HREF and text) out of real HTML: the navigator's link parser against
// the HTML parsers of two general libraries doing the same job (a tree walk after a full parse, and a
// streaming callback parse). The corpus is whatever *.html / *.htm the machine has under
// ORVIX_BENCH_HTML_DIR (default /usr/share/doc), taken in path order up to ORVIX_BENCH_HTML_MB megabytes
// (default 16) and loaded before timing; nothing of it is kept in the tree.
#include <benchmark/benchmark.h>
#include <gumbo.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "webnav/parser/link_table.h"

namespace {

namespace fs = std::filesystem;

struct Page {
    std::string url;
    std::string html;
};

// bytes is the sum of the html sizes, the base of the throughput figure in report.
struct Corpus {
    std::vector<Page> pages;
    size_t bytes = 0;
};

// The first call loads the pages and later calls return the same object, so all the benchmarks
// read identical input. have_corpus makes that first call ahead of the timing loops.
const Corpus& corpus() {
    static const Corpus loaded = [] {
        Corpus c;
        const char* dir = std::getenv("ORVIX_BENCH_HTML_DIR");
        const char* mb = std::getenv("ORVIX_BENCH_HTML_MB");
        fs::path root = dir != nullptr ? dir : "/usr/share/doc";
        // The shift turns megabytes into bytes: 16 becomes 16777216. Text that is no number counts
        // as 0, and then no page fits.
        size_t cap = static_cast<size_t>(mb != nullptr ? std::atol(mb) : 16) << 20;
        std::vector<fs::path> paths;
        std::error_code ec;
        // Errors land in ec instead of being thrown; a failed step ends the walk and keeps the
        // paths found so far.
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            // The comparison is case-sensitive, so a file ending in .HTML is left out.
            std::string ext = it->path().extension().string();
            if ((ext == ".html" || ext == ".htm") && it->is_regular_file(ec)) paths.push_back(it->path());
        }
        // Directory order is unspecified; sorting makes the same pages fall under the cap on each
        // run over the same files.
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths) {
            std::ifstream in(path, std::ios::binary);
            std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A page that does not fit is passed over, not the end of the loading: with 15 of 16
            // MB used, a 2 MB page is skipped and a later one of 0.5 MB is still taken. Files that
            // cannot be read come out empty and drop out here too.
            if (html.empty() || c.bytes + html.size() > cap) continue;
            // The size must be added before html is moved from in the next statement.
            c.bytes += html.size();
            c.pages.push_back({"http://localhost" + path.string(), std::move(html)});
        }
        return c;
    }();
    return loaded;
}

// On false the benchmark is already marked as skipped, and the caller must return without entering
// its loop.
bool have_corpus(benchmark::State& state) {
    if (!corpus().pages.empty()) return true;
    state.SkipWithError("no HTML pages found (set ORVIX_BENCH_HTML_DIR)");
    return false;
}

// Expects the anchors of a single pass over the corpus, which is why the callers reset their count
// in each iteration. The byte total does cover all iterations.
void report(benchmark::State& state, size_t anchors) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus().bytes));
    state.counters["pages"] = static_cast<double>(corpus().pages.size());
    state.counters["anchors"] = static_cast<double>(anchors);
}

// The navigator's parser, one table fed page after page as in the program. Argument: block size (0: whole
// page in one write).
class AnchorCounter : public orvix::webnav::LinkEvents {
  public:
    void link_event(orvix::webnav::LinkEvent kind, std::optional<std::string_view>) override {
        if (kind == orvix::webnav::LinkEvent::AnchorStart) ++anchors;
    }
    size_t anchors = 0;
};

void BM_LinkTable(benchmark::State& state) {
    if (!have_corpus(state)) return;
    const size_t block = static_cast<size_t>(state.range(0));
    orvix::webnav::LinkTable table;
    AnchorCounter counter;
    table.set_listener(&counter);
    for (auto _ : state) {
        counter.anchors = 0;
        for (const Page& page : corpus().pages) {
            table.SetBase(page.url);
            // With a block of 512, a page of 1300 bytes goes in as 512, 512 and 276; std::min cuts
            // the last piece to what is left.
            const size_t step = block == 0 ? page.html.size() : block;
            for (size_t at = 0; at < page.html.size(); at += step) {
                table.Write(page.html.data() + at, std::min(step, page.html.size() - at));
            }
        }
        benchmark::DoNotOptimize(table.order().data());
    }
    report(state, counter.anchors);
}
BENCHMARK(BM_LinkTable)->Arg(0)->Arg(512)->Unit(benchmark::kMillisecond);

// libxml2, tree: parse the page, then walk it for <a href> and each anchor's text.
size_t libxml2_walk(xmlNode* node) {
    size_t anchors = 0;
    // Siblings are handled by the loop and children by recursion, so stack depth follows the
    // nesting of the page, not its length. A null node gives 0, which covers a document without a
    // root.
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST "a") == 0) {
            // Both xmlGetProp and xmlNodeGetContent return allocated copies that the caller must
            // free. A null href means the attribute is absent, and such an anchor is not counted.
            xmlChar* href = xmlGetProp(node, BAD_CAST "href");
            if (href != nullptr) {
                xmlChar* text = xmlNodeGetContent(node);
                benchmark::DoNotOptimize(text);
                xmlFree(text);
                xmlFree(href);
                ++anchors;
            }
        }
        anchors += libxml2_walk(node->children);
    }
    return anchors;
}

void BM_Libxml2Tree(benchmark::State& state) {
    if (!have_corpus(state)) return;
    size_t anchors = 0;
    // Real pages are often malformed: recovery keeps the parser going, the next two flags silence
    // its reports, and the last forbids network access.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    for (auto _ : state) {
        anchors = 0;
        for (const Page& page : corpus().pages) {
            htmlDocPtr doc = htmlReadMemory(page.html.data(), static_cast<int>(page.html.size()),
                                            page.url.c_str(), nullptr, options);
            if (doc != nullptr) anchors += libxml2_walk(xmlDocGetRootElement(doc));
            // Accepts null, so a failed parse needs no branch of its own.
            xmlFreeDoc(doc);
        }
    }
    report(state, anchors);
}
BENCHMARK(BM_Libxml2Tree)->Unit(benchmark::kMillisecond);

// libxml2, streaming: callbacks collect <a href> and the text inside it, no tree.
struct SaxAnchors {
    bool in_anchor = false;
    std::string href;
    std::string text;
    size_t anchors = 0;
};

void sax_start(void* ctx, const xmlChar* name, const xmlChar** attributes) {
    auto* s = static_cast<SaxAnchors*>(ctx);
    if (xmlStrcasecmp(name, BAD_CAST "a") != 0 || attributes == nullptr) return;
    // The array alternates names and values and ends at a null name. A value may itself be null,
    // for an attribute written without one, hence the test of a[1].
    for (const xmlChar** a = attributes; a[0] != nullptr; a += 2) {
        if (xmlStrcasecmp(a[0], BAD_CAST "href") == 0 && a[1] != nullptr) {
            s->in_anchor = true;
            s->href.assign(reinterpret_cast<const char*>(a[1]));
            s->text.clear();
        }
    }
}

void sax_end(void* ctx, const xmlChar* name) {
    auto* s = static_cast<SaxAnchors*>(ctx);
    // Only an anchor that sax_start accepted is counted, and only at its end tag, once its text is
    // complete.
    if (!s->in_anchor || xmlStrcasecmp(name, BAD_CAST "a") != 0) return;
    benchmark::DoNotOptimize(s->text.data());
    s->in_anchor = false;
    ++s->anchors;
}

void sax_characters(void* ctx, const xmlChar* chars, int length) {
    auto* s = static_cast<SaxAnchors*>(ctx);
    // The parser may deliver one run of text in several calls, so pieces are appended; chars is
    // bounded by length, not by a terminator.
    if (s->in_anchor) s->text.append(reinterpret_cast<const char*>(chars), static_cast<size_t>(length));
}

void BM_Libxml2Sax(benchmark::State& state) {
    if (!have_corpus(state)) return;
    htmlSAXHandler sax;
    // Callbacks not set below stay null, so comments and other events are dropped and no tree gets
    // built.
    std::memset(&sax, 0, sizeof sax);
    sax.startElement = sax_start;
    sax.endElement = sax_end;
    sax.characters = sax_characters;
    SaxAnchors s;
    for (auto _ : state) {
        s.anchors = 0;
        for (const Page& page : corpus().pages) {
            // Created without any input so that the options can be set before the first byte is
            // parsed.
            htmlParserCtxtPtr ctxt =
                htmlCreatePushParserCtxt(&sax, &s, nullptr, 0, page.url.c_str(), XML_CHAR_ENCODING_NONE);
            htmlCtxtUseOptions(
                ctxt, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
            // The final 1 marks the end of the input: the whole page goes in as a single chunk.
            htmlParseChunk(ctxt, page.html.data(), static_cast<int>(page.html.size()), 1);
            htmlFreeParserCtxt(ctxt);
        }
    }
    report(state, s.anchors);
}
BENCHMARK(BM_Libxml2Sax)->Unit(benchmark::kMillisecond);

// gumbo: parse the page into its tree, then walk it for <a href> and each anchor's text.
void gumbo_text(const GumboNode* node, std::string& out) {
    // Whitespace nodes count as text, or the words of two neighbouring elements would run
    // together. Comments add nothing.
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE ||
        node->type == GUMBO_NODE_CDATA) {
        out += node->v.text.text;
    } else if (node->type == GUMBO_NODE_ELEMENT) {
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            gumbo_text(static_cast<const GumboNode*>(children.data[i]), out);
        }
    }
}

// text is a buffer lent by the caller and cleared for each anchor, so its storage is reused over
// the whole walk.
size_t gumbo_walk(const GumboNode* node, std::string& text) {
    // Past this test the node is an element or the document, so one of the two branches below sets
    // children.
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) return 0;
    size_t anchors = 0;
    const GumboVector* children;
    if (node->type == GUMBO_NODE_ELEMENT) {
        if (node->v.element.tag == GUMBO_TAG_A) {
            const GumboAttribute* href = gumbo_get_attribute(&node->v.element.attributes, "href");
            if (href != nullptr) {
                text.clear();
                gumbo_text(node, text);
                benchmark::DoNotOptimize(text.data());
                ++anchors;
            }
        }
        // The children of an anchor are walked as well, after its text was collected.
        children = &node->v.element.children;
    } else {
        children = &node->v.document.children;
    }
    for (unsigned i = 0; i < children->length; ++i) {
        anchors += gumbo_walk(static_cast<const GumboNode*>(children->data[i]), text);
    }
    return anchors;
}

void BM_Gumbo(benchmark::State& state) {
    if (!have_corpus(state)) return;
    size_t anchors = 0;
    std::string text;
    for (auto _ : state) {
        anchors = 0;
        for (const Page& page : corpus().pages) {
            GumboOutput* output =
                gumbo_parse_with_options(&kGumboDefaultOptions, page.html.data(), page.html.size());
            anchors += gumbo_walk(output->document, text);
            // The tree must be walked before this call, and freeing it takes the same options it
            // was parsed with, since they hold the allocator.
            gumbo_destroy_output(&kGumboDefaultOptions, output);
        }
    }
    report(state, anchors);
}
BENCHMARK(BM_Gumbo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
