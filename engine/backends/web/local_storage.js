// The page side of LocalStorage. Reaching localStorage can throw (storage switched off, a
// sandboxed frame) and so can a write (quota), so every access is guarded.
mergeInto(LibraryManager.library, {
  quorvane_storage_get: function(key, status) {
    var value;
    try {
      value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      HEAP32[status >> 2] = -1;
      return 0;
    }
    HEAP32[status >> 2] = value === null ? 0 : 1;
    return value === null ? 0 : allocateUTF8(value);
  },

  quorvane_storage_remove: function(key) {
    try {
      window.localStorage.removeItem(UTF8ToString(key));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  quorvane_storage_set: function(key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
