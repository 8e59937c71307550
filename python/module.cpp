// The Python module sorimal._sorimal: the engine as a Python object. The
// package sorimal (sorimal/__init__.py) finds the default word lists and
// re-exports what is here.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"
#include "engine.h"
#include "notation.h"
#include "rule_tables.h"
#include "user_folders.h"
#include "utf.h"

namespace py = pybind11;

namespace sorimal {
namespace {

namespace fs = std::filesystem;

// Raised for what the command line reports as an error, with its message
// (without the "sorimal-cli: error: " before it).
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A Python text (str, or bytes in UTF-8) as UTF-16; n counts from 1 for the
// message, as the command line counts lines.
std::u16string textOf(const py::handle& text, size_t n) {
  std::string_view utf8;
  std::string owned;
  if (PyUnicode_Check(text.ptr())) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (!data) {
      // A lone surrogate has no UTF-8.
      PyErr_Clear();
      throw Error("line " + std::to_string(n) + ": not valid UTF-8");
    }
    utf8 = std::string_view(data, static_cast<size_t>(size));
  } else if (PyBytes_Check(text.ptr())) {
    utf8 = std::string_view(PyBytes_AS_STRING(text.ptr()), static_cast<size_t>(PyBytes_GET_SIZE(text.ptr())));
  } else {
    throw py::type_error("a text is a str or UTF-8 bytes, not " + std::string(py::str(py::type::of(text))));
  }
  std::u16string out;
  if (!Utf8ToUtf16(utf8, out)) throw Error("line " + std::to_string(n) + ": not valid UTF-8");
  return out;
}

py::str str(const std::u16string& s) {
  const std::string utf8 = Utf16ToUtf8(s);
  return py::str(utf8.data(), utf8.size());
}

// A result as the command line's --json gives it: the mid text as shown (its
// punctuation back), the steps and voiced positions, and the words.
py::dict dictOf(const Result& r, bool steps, bool words) {
  py::dict d;
  d["mid"] = str(VsRestore(r.mid));
  d["reading"] = str(r.reading);
  d["ipa"] = str(r.ipa);
  d["kana"] = str(r.kana);
  if (steps) {
    py::list list;
    for (int k = 0; k < static_cast<int>(r.steps.size()); ++k) {
      py::dict s;
      s["slot"] = k;
      s["title"] = str(r.steps[k].title);
      s["changed"] = r.steps[k].changed;
      // The voicing step shows the reading as plain text; its red marks are
      // the voiced positions.
      s["text"] = str(RecordText(r.steps, k == kVoicingSlot ? kReadingSlot : k));
      list.append(s);
    }
    d["steps"] = list;
    d["voiced"] = py::cast(r.voiced);
  }
  if (words) {
    py::list list;
    for (const WordEntry& w : r.words) {
      py::dict e;
      e["word"] = str(w.word);
      e["reading"] = str(w.reading);
      e["kana"] = str(w.kana);
      e["ipa"] = str(w.ipa);
      py::list changes;
      for (const WordChange& c : w.changes) {
        py::dict change;
        change["title"] = str(c.title);
        change["help"] = str(c.help);
        changes.append(change);
      }
      e["changes"] = changes;
      list.append(e);
    }
    d["words"] = list;
  }
  return d;
}

class PyEngine {
 public:
  // The lists are read once, when the Engine is made: a pipeline converts
  // millions of lines, and looking at 22 files for each would cost more than
  // the conversion.
  PyEngine(const std::string& tables, const Options& options) : engine_(checked(tables), options) {
    engine_.keepLists();
  }

  py::dict convert(const py::handle& text, bool steps, bool words, bool prepare) const {
    const std::u16string input = textOf(text, 1);
    Result r;
    {
      py::gil_scoped_release unlocked;
      r = engine_.convert(input, prepare, Want{steps, words});
    }
    return dictOf(r, steps, words);
  }

  // The texts are converted on jobs threads without the interpreter's lock;
  // the results come back in the order of the texts.
  py::list convertMany(const py::iterable& texts, std::optional<unsigned> jobs, bool steps, bool words,
                       bool prepare) const {
    if (jobs && *jobs == 0) throw py::value_error("jobs must be at least 1");
    std::vector<std::u16string> inputs;
    for (const py::handle& t : texts) inputs.push_back(textOf(t, inputs.size() + 1));
    std::vector<Result> results(inputs.size());
    const unsigned threads =
        std::max(1u, std::min<unsigned>(jobs.value_or(std::max(1u, std::thread::hardware_concurrency())),
                                        static_cast<unsigned>(std::max<size_t>(inputs.size(), 1))));
    {
      py::gil_scoped_release unlocked;
      std::atomic<size_t> next{0};
      // The first failure, by the position of its text, so that the error is
      // the one a conversion in turn would meet first.
      std::mutex failed;
      size_t failedAt = inputs.size();
      std::exception_ptr error;
      const auto work = [&] {
        for (size_t i; (i = next++) < inputs.size();) {
          try {
            results[i] = engine_.convert(inputs[i], prepare, Want{steps, words});
          } catch (...) {
            std::lock_guard lock(failed);
            if (i < failedAt) failedAt = i, error = std::current_exception();
            next = inputs.size();
          }
        }
      };
      std::vector<std::thread> pool;
      for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
      work();
      for (std::thread& t : pool) t.join();
      if (error) std::rethrow_exception(error);
    }
    py::list out;
    for (const Result& r : results) out.append(dictOf(r, steps, words));
    return out;
  }

  const Options& options() const { return engine_.options(); }

 private:
  // The folder must be there, as --tables must; "" means no lists.
  static fs::path checked(const std::string& tables) {
    if (tables.empty()) return {};
    std::error_code ec;
    if (!fs::is_directory(tables, ec))
      throw Error("--tables " + tables + ": " + (fs::exists(tables, ec) ? "not a folder" : "no such folder"));
    return tables;
  }
  Engine engine_;
};

}  // namespace
}  // namespace sorimal

PYBIND11_MODULE(_sorimal, m) {
  using namespace sorimal;
  m.doc() = "How Korean text is pronounced: reading Hangul, IPA and katakana, step by step.";
  // The driver's globals start as the window and the command line start them.
  InitEngine();
  static py::exception<Error> error(m, "Error");
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const Error& e) {
      error(e.what());
    } catch (const TableError& e) {
      error(e.what());
    } catch (const TextTooLongError& e) {
      error(e.what());
    }
  });
  py::class_<PyEngine>(m, "Engine")
      .def(py::init([](const std::string& tables, bool standard, bool strongH, bool kanaH, bool kanaJi,
                       bool kanaShortDiphthongs, bool kanaDropInitialTsu) {
             Options o;
             o.standard = standard;
             o.strong_h = strongH;
             o.kana_h = kanaH;
             o.kana_ji = kanaJi;
             o.kana_short_diphthongs = kanaShortDiphthongs;
             o.kana_drop_initial_tsu = kanaDropInitialTsu;
             return new PyEngine(tables, o);
           }),
           py::arg("tables"), py::arg("standard") = false, py::arg("strong_h") = false, py::arg("kana_h") = true,
           py::arg("kana_ji") = true, py::arg("kana_short_diphthongs") = true, py::arg("kana_drop_initial_tsu") = true)
      .def("convert", &PyEngine::convert, py::arg("text"), py::arg("steps") = false, py::arg("words") = false,
           py::arg("prepare") = true)
      .def("convert_many", &PyEngine::convertMany, py::arg("texts"), py::arg("jobs") = py::none(),
           py::arg("steps") = false, py::arg("words") = false, py::arg("prepare") = true)
      .def_property_readonly("options", [](const PyEngine& e) {
        const Options& o = e.options();
        py::dict d;
        d["standard"] = o.standard;
        d["strong_h"] = o.strong_h;
        d["kana_h"] = o.kana_h;
        d["kana_ji"] = o.kana_ji;
        d["kana_short_diphthongs"] = o.kana_short_diphthongs;
        d["kana_drop_initial_tsu"] = o.kana_drop_initial_tsu;
        return d;
      });
  m.def("user_table_folder", [] { return UserTableFolder().string(); },
        "The word lists the window reads and the user may have edited.");
  m.attr("source_table_folder") = SORIMAL_SOURCE_DATA_DIR "/Tbl";
  m.attr("__version__") = SORIMAL_VERSION;
}
