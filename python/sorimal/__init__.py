"""How Korean text is pronounced: reading Hangul, IPA and katakana.

    >>> import sorimal
    >>> engine = sorimal.Engine()
    >>> engine.convert("국물")["reading"]
    '궁물'

Engine(tables=None, standard=False, strong_h=False, kana_h=True, kana_ji=True,
kana_short_diphthongs=True, kana_drop_initial_tsu=True) reads the word lists
of the folder tables; without it, the lists the window and the command line
read: the user's copy once it holds lists, else the lists that came with the
package. One Engine may convert from many threads at once.

convert(text, steps=False, words=False, prepare=True) gives a dict with "mid",
"reading", "ipa" and "kana"; with steps also "steps" (the 43 steps, each
{"slot", "title", "changed", "text"}) and "voiced" (the voiced consonants'
positions in the reading), with words "words" (each word of the input with its
"reading", "kana", "ipa" and "changes"). prepare=False converts the text as it
is, without the input preparation. convert_many(texts, jobs=None, ...) converts
a list of texts on jobs threads (default: every core) without holding the
interpreter's lock, and gives the dicts in the order of the texts.

A folder that is not there, a list that cannot be read and a text that is not
valid UTF-8 (a lone surrogate) raise sorimal.Error with the message the
command line gives.
"""
import os

from ._sorimal import Engine as _Engine, Error, __version__, source_table_folder, user_table_folder

__all__ = ["Engine", "Error", "default_table_folder", "__version__"]


def _holds_lists(folder):
    try:
        return any(e.name.endswith(".txt") and e.is_file() for e in os.scandir(folder))
    except OSError:
        return False


def default_table_folder():
    """The word lists used without tables: the user's copy that the window
    reads, once it holds lists; else those installed with the package (or, in
    the build folder, those of the source tree)."""
    user = user_table_folder()
    if _holds_lists(user):
        return user
    shipped = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Tbl")
    return shipped if os.path.isdir(shipped) else source_table_folder


class Engine(_Engine):
    __doc__ = __doc__

    def __init__(self, tables=None, standard=False, strong_h=False, kana_h=True, kana_ji=True,
                 kana_short_diphthongs=True, kana_drop_initial_tsu=True):
        super().__init__(default_table_folder() if tables is None else os.fspath(tables), standard=standard,
                         strong_h=strong_h, kana_h=kana_h, kana_ji=kana_ji,
                         kana_short_diphthongs=kana_short_diphthongs, kana_drop_initial_tsu=kana_drop_initial_tsu)
