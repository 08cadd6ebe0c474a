// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// In a world of the program's own, in every frame's document as it is made: the names the
// engine gives a page's documents and frames on the accessibility bus come from the page (a
// document's title or the aria-label of its root, a frame element's aria-labelledby, aria-label
// or title). Whenever one is not one line as the program shows a caption, it is written back
// cleaned (deliberate behaviour page-names-cleaned). The DOM is the page's; this world's globals
// and observers are not, so the page cannot undo them.
(function () {
    'use strict';
    // Filled in by the program from its own rule for one line of page text.
    const reorders = /[@REORDERS@]/g;
    const breaks = /[@BREAKS@]/g;
    const halves = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;
    function oneLine(text) {
        return text.replace(halves, '').replace(reorders, '').replace(breaks, ' ');
    }
    function cleanAttribute(element, name) {
        const value = element.getAttribute(name);
        if (value !== null) {
            const cleaned = oneLine(value);
            if (cleaned !== value)
                element.setAttribute(name, cleaned);
        }
    }
    // A frame named by other elements whose text is not one line is named by that text cleaned
    // instead; the ids are kept here, so that the name follows their text.
    const labelledBy = new WeakMap();
    const watched = new WeakSet();
    function labelText(doc, ids) {
        return ids.split(/\s+/).filter(Boolean).map(id => {
            const element = doc.getElementById(id);
            if (!element)
                return '';
            watchText(doc, element);
            return element.textContent;
        }).join(' ');
    }
    function cleanFrameElement(doc, frame) {
        if (frame.hasAttribute('aria-labelledby')) {
            const ids = frame.getAttribute('aria-labelledby');
            const text = labelText(doc, ids);
            if (oneLine(text) !== text) {
                labelledBy.set(frame, ids);
                frame.removeAttribute('aria-labelledby');
            }
        }
        if (labelledBy.has(frame)) {
            const text = oneLine(labelText(doc, labelledBy.get(frame)).trim());
            if (frame.getAttribute('aria-label') !== text)
                frame.setAttribute('aria-label', text);
        }
        cleanAttribute(frame, 'aria-label');
        cleanAttribute(frame, 'title');
    }
    // Changes inside a node that names something: the document's own observer hears of added
    // and removed nodes only.
    function watchText(doc, node) {
        if (watched.has(node))
            return;
        watched.add(node);
        new MutationObserver(() => clean(doc)).observe(node, {subtree: true, characterData: true});
    }
    function clean(doc) {
        for (const title of doc.getElementsByTagName('title'))
            watchText(doc, title);
        const title = doc.title;
        const cleaned = oneLine(title);
        if (cleaned !== title)
            doc.title = cleaned;
        if (doc.documentElement)
            cleanAttribute(doc.documentElement, 'aria-label');
        for (const frame of doc.querySelectorAll('iframe, frame, object, embed')) {
            cleanFrameElement(doc, frame);
            // A frame's document of the same origin that no script of ours was put in (the empty
            // one a page writes into) is reached from here, in this same world.
            let child = null;
            try {
                child = frame.contentDocument;
            } catch (e) {
                child = null;
            }
            if (child)
                watch(child);
        }
    }
    function watch(doc) {
        if (watched.has(doc))
            return;
        watched.add(doc);
        new MutationObserver(() => clean(doc)).observe(doc, {
            subtree: true, childList: true, attributes: true,
            attributeFilter: ['aria-label', 'aria-labelledby', 'title', 'src', 'srcdoc', 'data']});
        clean(doc);
    }
    watch(document);
    // A frame's document replaced by a load fires load on the frame element.
    document.addEventListener('load', () => clean(document), true);
})();
