// SPDX-License-Identifier: MIT
// Starts the page (page.js). The site's build carries this, with what it imports, in the page
// itself, at the end of its markup, so that it runs as soon as the page is parsed that far.
import { startPage } from './page.js';

startPage(window);
