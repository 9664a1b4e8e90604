#pragma once
// The page's side of the web front-end (library_vaderez.js): drawing on the 2D canvas, Web
// Audio, the browser's storage and the notices shown over the game. Coordinates are canvas
// pixels; strings are UTF-8.
extern "C" {
void vzCanvasBegin(int w, int h);
void vzCanvasEnd();
void vzFillRect(float x, float y, float w, float h, float r, float g, float b, float a);
// 1 drawn, 0 still loading (a redraw is asked for when it arrives), -1 no such sprite.
int vzSprite(const char* name, float x, float y, float w, float h, float r, float g, float b, float a);
void vzText(const char* utf8, float x, float y, float px, float r, float g, float b, float a);
double vzMeasure(const char* utf8, float px);
void vzClipPush(float x, float y, float w, float h);
void vzClipPop();

// Storage. Available: 0 yes, else a reason code. Get returns a malloc'd string (or null when
// the key is absent). Set: 0 stored, 1 full (quota), 2 refused, 3 another tab took over.
int vzStorageAvailable();
char* vzStorageGet(const char* key);
int vzStorageSet(const char* key, const char* value);
// The same, also while an import is replacing the save (the import's own writes).
int vzStoragePut(const char* key, const char* value);
void vzStorageRemove(const char* key);
// The keys that start with `prefix`, a line each (malloc'd).
char* vzStorageKeys(const char* prefix);

// kind: "save" (a storage problem, cleared with an empty text), "save-final" (one that cannot
// change for this page: the player may dismiss it) or "info".
void vzNotice(const char* kind, const char* text);

int vzAudioReady();  // the page's audio is unlocked (after the first tap)
int vzAudioHasClip(const char* key);
void vzAudioClip(const char* key, const short* pcm, int samples, int rate);
void vzAudioEffect(const char* key, float volume);
void vzAudioMusic(const char* key, float volume);
void vzAudioMusicVolume(float volume);
void vzAudioStopMusic();
void vzAudioStopEffects();
void vzAudioSetMuted(int muted);

// The shared ranking's request queue: both return at once; the answers come back through
// vz_ranking_board and vz_ranking_sent. A submission replaces one not yet sent.
void vzRankingFetch(const char* url, int limit);
void vzRankingSubmit(const char* url, const char* body, int size, int score);
}
